// The least an SDL2 program does to show a frame and answer a key: the baseline the game's window is held to.
// It opens at the size the game's window opens at, shows one frame of colour, swaps it for white and back
// on every key, and sleeps in SDL_WaitEvent in between.
#include <SDL.h>

#include <cstdio>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;

// The same whole multiple of 640x480 the game picks, so both windows move the same number of pixels.
int windowScale() {
    SDL_Rect usable{0, 0, Width, Height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int scale = 1;
    while (Width * (scale + 1) <= usable.w && Height * (scale + 1) <= usable.h) ++scale;
    return scale;
}

// The frame: the blue of the game's board background, or white after a key.
void show(SDL_Window* window, bool white) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    const Uint32 colour =
        white ? SDL_MapRGB(surface->format, 255, 255, 255) : SDL_MapRGB(surface->format, 0, 0, 170);
    SDL_FillRect(surface, nullptr, colour);
    SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int, char**) {
    // The window's own shared memory, not a graphics library emulated on the processor behind it: the
    // cheapest way SDL2 puts a frame on an X server without a graphics card, and the way the game takes.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "quillmark-bench-window-minimal: %s\n", SDL_GetError());
        return 1;
    }
    const int scale = windowScale();
    SDL_Window* window = SDL_CreateWindow("QUILLMARK minimal window", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, Width * scale, Height * scale, 0);
    if (!window) {
        std::fprintf(stderr, "quillmark-bench-window-minimal: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    bool white = false;
    show(window, white);
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            white = !white;
            show(window, white);
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            show(window, white);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
