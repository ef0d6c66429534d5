/*
 * Writes new contents to a temporary file beside the target, then puts it in the target's place.
 * The first failure stays in err_ and turns later steps into no-ops until the next Begin, while a
 * non-empty fresh_ marks a temporary file still to be removed.
 */
#include "core/replace_file.h"

namespace nv {

std::string ReplacementPath(std::string_view path) { return std::string(path) + ".NEW"; }

host::IoError ReplaceFileWith(const std::string& path, std::string_view bytes) {
  Replacement replacement;
  host::IoError err = replacement.Begin(path);
  if (err == host::IoError::None) err = replacement.Append(bytes);
  if (err == host::IoError::None) err = replacement.Commit();
  return err;
}

Replacement::~Replacement() {
  if (file_.IsOpen()) host::Close(file_);
  // An unfinished replacement: the old file stands, whatever becomes of the fresh one.
  if (!fresh_.empty()) host::Ignore(host::Remove(fresh_));
}

host::IoError Replacement::Begin(const std::string& path) {
  if (file_.IsOpen()) host::Close(file_);
  fresh_.clear();
  err_ = host::ReplacementTarget(path, target_);
  if (err_ != host::IoError::None) return err_;
  fresh_ = ReplacementPath(target_);
  err_ = host::Open(fresh_, host::OpenMode::Write, file_);
  if (err_ == host::IoError::None) {
    host::KeepModeAndGroup(file_, target_);
  } else {
    host::Ignore(host::Remove(fresh_));  // the failure to open it is the one reported
    fresh_.clear();
  }
  return err_;
}

host::IoError Replacement::Append(std::string_view bytes) {
  // Appending without an open file, before Begin or after Flush, is itself a failure and so blocks
  // the Commit.
  if (err_ == host::IoError::None && !file_.IsOpen()) err_ = host::IoError::Other;
  if (err_ == host::IoError::None) err_ = host::Write(file_, bytes.data(), bytes.size());
  return err_;
}

host::IoError Replacement::Flush() {
  // A closed file with fresh_ still set was flushed already, so Commit may call Flush again; with
  // fresh_ empty there is nothing to commit.
  if (err_ == host::IoError::None && !file_.IsOpen() && fresh_.empty()) {
    err_ = host::IoError::Other;
  }
  if (err_ == host::IoError::None && file_.IsOpen()) err_ = host::Flush(file_);
  if (file_.IsOpen()) host::Close(file_);
  return err_;
}

host::IoError Replacement::Commit() {
  if (Flush() == host::IoError::None) err_ = host::Replace(fresh_, target_);
  if (err_ != host::IoError::None) host::Ignore(host::Remove(fresh_));  // err_ is reported
  // Cleared even on success, so the destructor has no file left to remove.
  fresh_.clear();
  return err_;
}

}  // namespace nv
