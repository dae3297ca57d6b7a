// Fuzz target for the list writers over elements whose bytes the caller's hooks decide: the input
// chooses a handle and a tree of lists whose elements store bytes in every way a caller can
// (handlecodec/tests/list_writer_model.h), written on a real handle and on a model of it side by
// side. A refused list must leave every byte up to the capacity, the cursor, the high-water mark
// and the buffer as the model says, and an accepted one must read back; any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "handlecodec/tests/list_writer_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace handlecodec::list_model;
  InputChoices choices(std::span<const std::uint8_t>(data, size));
  const Scenario s = generate(choices);
  Runner runner(s);
  const std::string failure = runner.run();
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n%s", failure.c_str(), describe(s).c_str());
    std::abort();
  }
  return 0;
}
