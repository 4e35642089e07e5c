/* Runs programs in turn, ROUNDS times each, in another order each round,
   with stdin, stdout and stderr on /dev/null, and prints for each one a
   line "NAME MEDIAN-WALL-US MEDIAN-FAULTS MIN-FAULTS MAX-FAULTS": the wall
   time of a run and the minor page faults of its own process. bench/run
   runs it. Each run starts with vfork, so that the child takes no fault
   before execve, and its faults are read from the zombie's /proc/PID/stat.
   Each program's file is first dropped from the page cache and read in
   again by WARMUP runs, so that its pages come in alike for every program
   (how many pages one fault maps depends on how the file sits in the
   cache).

   Usage: runner ROUNDS NAME=PROGRAM... */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

enum { WARMUP = 5 };

struct program {
    const char *name;
    char *path;
    double *wall;
    long *faults;
};

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* Field 10 of /proc/PID/stat, minflt; the name in field 2 may hold spaces,
   so the count starts after its closing parenthesis. */
static long own_minor_faults(pid_t pid) {
    char path[64], text[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    int fd = open(path, O_RDONLY);
    ssize_t size = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
    if (fd >= 0)
        close(fd);
    if (size <= 0)
        return -1;
    text[size] = '\0';
    char *field = strrchr(text, ')');
    long value = -1;
    if (!field || sscanf(field + 1, " %*c %*d %*d %*d %*d %*d %*u %ld", &value) != 1)
        return -1;
    return value;
}

/* One run: its wall time, with its own faults in *faults. */
static double run(const char *path, int devnull, long *faults) {
    char *argv[] = {(char *)path, NULL};
    double start = now();
    pid_t pid = vfork();
    if (pid == 0) {
        for (int fd = 0; fd < 3; fd++)
            dup2(devnull, fd);
        execve(path, argv, environ);
        _exit(127);
    }
    if (pid < 0) {
        perror("runner: vfork");
        exit(2);
    }
    siginfo_t info;
    while (waitid(P_PID, (id_t)pid, &info, WEXITED | WNOWAIT) < 0)
        if (errno != EINTR) {
            perror("runner: waitid");
            exit(2);
        }
    double wall = now() - start;
    *faults = own_minor_faults(pid);
    int status;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || *faults < 0) {
        fprintf(stderr, "runner: %s did not exit 0 (wait status %d)\n", path, status);
        exit(2);
    }
    return wall;
}

/* Drops the file's pages from the page cache (written back first). */
static void uncache(const char *path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0 || fdatasync(fd) != 0 || posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0) {
        perror(path);
        exit(2);
    }
    close(fd);
}

/* The next number of a fixed sequence (xorshift64), so that every
   benchmark shuffles the same way. */
static unsigned long long next_random(void) {
    static unsigned long long state = 0x9E3779B97F4A7C15u;
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

/* Puts the numbers 0 to count - 1 in a random order (Fisher-Yates). */
static void shuffle(int *order, int count) {
    for (int i = count - 1; i > 0; i--) {
        int j = (int)(next_random() % (unsigned long long)(i + 1));
        int t = order[i];
        order[i] = order[j];
        order[j] = t;
    }
}

static int by_double(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static int by_long(const void *a, const void *b) {
    long x = *(const long *)a, y = *(const long *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv) {
    int rounds = argc > 2 ? atoi(argv[1]) : 0;
    if (rounds < 1) {
        fprintf(stderr, "usage: runner ROUNDS NAME=PROGRAM...\n");
        return 2;
    }
    int count = argc - 2;
    struct program *programs = calloc((size_t)count, sizeof *programs);
    for (int i = 0; i < count; i++) {
        char *equals = strchr(argv[i + 2], '=');
        if (!equals) {
            fprintf(stderr, "runner: %s is not NAME=PROGRAM\n", argv[i + 2]);
            return 2;
        }
        *equals = '\0';
        programs[i].name = argv[i + 2];
        programs[i].path = equals + 1;
        programs[i].wall = calloc((size_t)rounds, sizeof(double));
        programs[i].faults = calloc((size_t)rounds, sizeof(long));
    }
    int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devnull < 0) {
        perror("runner: /dev/null");
        return 2;
    }

    int *order = calloc((size_t)count, sizeof *order);
    for (int i = 0; i < count; i++) {
        uncache(programs[i].path);
        order[i] = i;
    }
    for (int round = -WARMUP; round < rounds; round++) {
        if (round >= 0)
            shuffle(order, count);
        for (int turn = 0; turn < count; turn++) {
            struct program *p = &programs[order[turn]];
            long faults;
            double wall = run(p->path, devnull, &faults);
            if (round >= 0) {
                p->wall[round] = wall;
                p->faults[round] = faults;
            }
        }
    }

    for (int i = 0; i < count; i++) {
        struct program *p = &programs[i];
        qsort(p->wall, (size_t)rounds, sizeof(double), by_double);
        qsort(p->faults, (size_t)rounds, sizeof(long), by_long);
        printf("%s %.1f %ld %ld %ld\n", p->name, p->wall[rounds / 2] * 1e6, p->faults[rounds / 2],
               p->faults[0], p->faults[rounds - 1]);
    }
    return 0;
}
