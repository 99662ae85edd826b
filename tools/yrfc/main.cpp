// Placeholder language file compiler: writes an empty file until the real one lands.
#include <cstdio>
int main(int argc, char **argv)
{
    if (argc != 3) return 2;
    FILE *f = fopen(argv[2], "wb");
    if (!f) return 1;
    fclose(f);
    return 0;
}
