// quillmark-icon: writes the logo's red X as the desktop's PNG icon; run at build time.
#include <png.h>

#include <cstdio>

#include "logo_icon.h"

// Draws the logo icon in memory and saves it as RGBA to the one path given; a wrong argument count
// returns 2, a failed drawing or write 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmark-icon FILE.png\n");
        return 2;
    }
    const quillmark::IconImage icon = quillmark::drawLogoIcon();
    // A zero width is how drawLogoIcon reports failure; stopping here leaves the output file
    // untouched.
    if (icon.width == 0) {
        std::fprintf(stderr, "quillmark-icon: the title screen drew no red X\n");
        return 1;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(icon.width);
    image.height = static_cast<png_uint_32>(icon.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, argv[1], 0, icon.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "quillmark-icon: cannot write %s: %s\n", argv[1], image.message);
        return 1;
    }
    return 0;
}
