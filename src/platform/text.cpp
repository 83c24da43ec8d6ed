#include <cstring>

#include "platform/kit.h"

char* CopyText(char* destination, const char* source) {
  if (destination == nullptr || source == nullptr) return destination;
  // memmove keeps a copy between overlapping strings well defined.
  std::memmove(destination, source, std::strlen(source) + 1);
  return destination;
}
