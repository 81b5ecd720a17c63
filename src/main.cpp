// Entry point of the game. The framework and the options of the Linux build
// arrive with the platform layer.
int main() { return 0; }
