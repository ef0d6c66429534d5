// nvtally-cmd BATCHFILE: CHECK.BAT's interpreter where the host has none, installed beside
// nvtally. The setup dialog starts it; it hands the listing to a process of its own and leaves at
// once, so the listing is nobody's child to reap (a first start, which needs the list, knows the
// listing's end by its standard output). Being a small program of one thread, it may fork
// freely, which the windows' many-threaded process may not.
#include <unistd.h>

#include "platform/command_interpreter.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const pid_t worker = fork();
  if (worker > 0) return 0;
  // The worker, or this process when no second one could be made.
  return host::RunBatchFile(argv[1]);
}
