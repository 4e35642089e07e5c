/* The yardstick: the same report and pause in C with printf, linked the
   default way. The lines come from report.h (bench/run). */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
#define REPORT_LINE(label, area) printf("%s%d\n", label, area);
#include "report.h"
    fflush(stdout);
    system("PAUSE");
    return 0;
}
