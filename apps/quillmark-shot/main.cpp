// Placeholder until the owning change lands.
int main() { return 0; }
