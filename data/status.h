// Errors as return values: an operation that can fail returns a Status with a message a user
// can act on ("sys2db.vtd: length 300 is not a multiple of 196").
#pragma once

#include <string>
#include <utility>

namespace vt {

class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}
  bool failed_ = false;
  std::string message_;
};

}  // namespace vt
