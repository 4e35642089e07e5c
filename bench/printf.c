/* The yardstick: the same report and pause in C with printf, linked the
   default way. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    printf("rect area: %d\n", 3 * 4);
    printf("rectb area: %d\n", 5 * 6);
    fflush(stdout);
    system("PAUSE");
    return 0;
}
