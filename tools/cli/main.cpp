// pelgor-cli: the headless entry to the engine.
#include <cstdio>
int main(int argc, char **argv)
{
    return 0;
}
