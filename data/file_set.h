// Sets of files that are replaced together: the results of a test, the six files of the market
// database. A reader must never meet members of two generations (a new transaction file beside
// an old summary), whatever stops a replacement — an error, a kill, a crash.
//
// The rule (docs/file-sets.md describes it for users of the files):
//   1. Every member of the new set is written whole to a temporary beside it, NAME.new (a member
//      absent from the new set is written nowhere).
//   2. The set's marker file is written whole (through MARKER.part and a rename): one line per
//      member, "+NAME" for a member of the new set, "-NAME" for one the new set does not have.
//      Its rename is the moment the new set is committed.
//   3. The members are put in place in the set's fixed order: NAME.new renamed over NAME (a set
//      that is not flushed removes NAME just before), or NAME removed for a member marked absent.
//   4. The marker is removed.
// Every reader and writer applies RecoverFileSet before it touches a member: with a marker
// present the replacement was committed and is finished (steps 3 and 4, from the marker's own
// list, so that a marker written by a program that knew more members is honoured); without one
// it was not, and the temporaries are discarded, which leaves the old set whole.
//
// The list of members may grow: a new member is added to the set's list in its place in the
// order, and is written by the same ReplaceFileSet. A marker names its members itself, so a set
// written with and without the new member recovers the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/folder_lock.h"
#include "data/record_file.h"
#include "data/status.h"

namespace vt {

struct FileSetRule {
  const char* marker;                // the marker file's name
  std::vector<const char*> members;  // file names, in the order they are put in place
  Durability durability;             // kFlushed: temporaries and marker reach the disk first
  LockedSet lockedAs = LockedSet::kResults;  // what a busy folder names
};

// The new content of each member, in the order of rule.members; nullopt = absent from the set.
using FileSetContents = std::vector<std::optional<std::vector<uint8_t>>>;
// The same as the bytes the caller holds, not copied; nullptr = absent from the set.
using FileSetViews = std::vector<const std::vector<uint8_t>*>;
// The same as functions that make each member's bytes when its temporary is written, so that
// no more than one member is held as bytes at a time.
using FileSetProducers = std::vector<std::optional<std::function<std::vector<uint8_t>()>>>;

// Finishes or discards an interrupted replacement (see above), holding the folder's lock
// (data/folder_lock.h) exclusively. Nothing is written and nothing locked when there is nothing
// to recover, so a set in a folder that cannot be written can still be read.
Status RecoverFileSet(const std::string& directory, const FileSetRule& rule);
// True when a marker, its .part or a member's .new is in the folder.
bool FileSetNeedsRecovery(const std::string& directory, const FileSetRule& rule);

// Takes the folder's lock for reading the set: shared, or exclusive when an interrupted
// replacement is found, which is then recovered. The members read while lock is held are one
// generation. Fails with the busy message when another program holds the folder too long.
Status LockFileSetForReading(const std::string& directory, const FileSetRule& rule,
                             FolderLock& lock);

// Replaces the whole set by contents (after recovering an earlier replacement), holding the
// folder's lock exclusively; a folder held by another program too long is left untouched, with
// the busy message. On an error the old set is left whole, or, once the marker is in place, the
// next recovery completes the new.
Status ReplaceFileSet(const std::string& directory, const FileSetRule& rule,
                      const FileSetContents& contents);
Status ReplaceFileSet(const std::string& directory, const FileSetRule& rule,
                      const FileSetViews& members);
Status ReplaceFileSet(const std::string& directory, const FileSetRule& rule,
                      const FileSetProducers& producers);

// For tests: the next replacement stops with an error after step `step` (1 .. its count of
// writes and renames, numbered as they happen), leaving the files as a kill there would; 0
// turns it off.
void InterruptFileSetAfterStep(int step);

}  // namespace vt
