/* Runs a program under ptrace, one instruction at a time, and prints the
   address of every instruction its own process executes, once each, in the
   order first executed. Children it starts are not followed.

   Usage: trace-executed PROGRAM [ARG...]   (the program's output goes to
   /dev/null, the addresses to stdout in hex). bench/order-startup builds
   and runs it; HACKING.md, "Start-up order". */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

enum { SLOTS = 1 << 22 };
static uint64_t seen[SLOTS];

/* Whether address was seen before; records it if not. */
static int seen_before(uint64_t address) {
    uint64_t slot = (address * 0x9E3779B97F4A7C15u) >> 42;
    for (;; slot = (slot + 1) & (SLOTS - 1)) {
        if (seen[slot] == address)
            return 1;
        if (seen[slot] == 0) {
            seen[slot] = address;
            return 0;
        }
    }
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: trace-executed PROGRAM [ARG...]\n");
        return 2;
    }
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; fd++)
            dup2(devnull, fd);
        ptrace(PTRACE_TRACEME, 0, NULL, NULL);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status;
    waitpid(pid, &status, 0); /* stopped at the execve */
    if (!WIFSTOPPED(status)) {
        fprintf(stderr, "trace-executed: %s did not start\n", argv[1]);
        return 2;
    }
    ptrace(PTRACE_SETOPTIONS, pid, NULL, (void *)PTRACE_O_EXITKILL);
    unsigned long steps = 0, unique = 0;
    int deliver = 0;
    for (;;) {
        struct user_regs_struct regs;
        if (ptrace(PTRACE_GETREGS, pid, NULL, &regs) == 0) {
            steps++;
            if (!seen_before(regs.rip)) {
                unique++;
                printf("%llx\n", (unsigned long long)regs.rip);
            }
        }
        ptrace(PTRACE_SINGLESTEP, pid, NULL, (void *)(intptr_t)deliver);
        if (waitpid(pid, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status))
            break;
        deliver = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
    }
    fprintf(stderr, "trace-executed: %lu instructions, %lu distinct\n", steps, unique);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "trace-executed: %s did not exit 0\n", argv[1]);
        return 1;
    }
    return 0;
}
