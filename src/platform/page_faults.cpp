/*
 * Sums getrusage's minor and major faults for the whole process.
 */
#include "platform/page_faults.h"

#include <sys/resource.h>

long kit::PageFaultsSoFar() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}
