#pragma once

#include <stdexcept>
#include <string>

namespace bw {

// The one failure type of the program: raised where received text cannot be processed and
// caught where a whole block, page or queue tick is abandoned. It carries what the log entry
// of that failure needs: a number, a description and the name of the part that raised it.
class BrackwaterError : public std::runtime_error {
 public:
  BrackwaterError(int number, std::string description, std::string source)
      : std::runtime_error(description), number_(number), description_(std::move(description)),
        source_(std::move(source)) {}

  int number() const { return number_; }
  const std::string& description() const { return description_; }
  const std::string& source() const { return source_; }

 private:
  int number_;
  std::string description_;
  std::string source_;
};

}  // namespace bw
