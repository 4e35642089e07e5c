/* The floor: the least a program can do to give the same run, two write
   calls and the pause, statically linked. */
#include <stdlib.h>
#include <unistd.h>

int main(void) {
    static const char first[] = "rect area: 12\n";
    static const char second[] = "rectb area: 30\n";
    if (write(1, first, sizeof first - 1) < 0 || write(1, second, sizeof second - 1) < 0) {
        /* Like the program, go on to the pause whatever stdout is. */
    }
    system("PAUSE");
    return 0;
}
