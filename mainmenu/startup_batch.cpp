/*
 * Changes one line of the batch file by reading it whole, editing the lines in memory and writing
 * them back through a temporary file. A failed read or write returns its Status before ReplaceFile
 * is reached, so the existing file stays as it was.
 */
#include "mainmenu/startup_batch.h"

#include <sstream>

#include "data/record_file.h"

namespace vt {

namespace {

constexpr std::size_t kBatchLines = 4;

std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  for (std::string line; std::getline(in, line);) {
    // Without this, CRLF lines would keep their \r; the text is joined again with \n alone.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

const std::vector<std::string>& DefaultStartupBatch() {
  static const std::vector<std::string> kLines = {"@echo off", "rem", "vtstart %1", "cls"};
  return kLines;
}

Status SetPrinterLine(const std::string& directory, std::string_view printerLine) {
  const std::string path = JoinPath(directory, kStartupBatchFile);
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(path, bytes, true);
  if (!s) return s;
  std::vector<std::string> lines = FileExists(path) ? SplitLines(bytes) : DefaultStartupBatch();
  // Makes sure lines[1] exists: an empty file gets a blank first line before the printer line.
  if (lines.size() < 2) lines.resize(2);
  lines[1] = std::string(printerLine);
  if (lines.size() > kBatchLines) lines.resize(kBatchLines);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  const std::string temporary = JoinPath(directory, kStartupBatchTemporary);
  s = WriteFlushedFile(temporary, std::vector<uint8_t>(text.begin(), text.end()));
  if (!s) return s;
  return ReplaceFile(temporary, path);
}

}  // namespace vt
