// The nodes of a tag that are in memory. Each is there once, so nobody can see a stale copy: either
// on the cursor's path, or among the spare ones, of which the least recently used gives way.
#pragma once

#include <vector>

#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/index/index.h"
#include "database/index/node.h"

struct BLOCK4 {
  LINK4 link;  // in TREE4::path or TREE4::spare
  BLOCK4* nextInBucket;
  int32_t position;
  int index;  // the cursor's entry; the count when it is past the last one
  bool onPath;
  bool changed;
  cdx::Node node;
};

struct TREE4 {
  LIST4 path;   // from the root to a leaf, or empty
  LIST4 spare;  // oldest first
  int changedCount;
  bool pastBottom;  // the cursor was sent past the end of the tag's own order
  cdx::LeafWalk walk;
  std::vector<BLOCK4*> buckets{nullptr};  // by position; always a power of two of them
};

namespace cdx {

constexpr int kHeaderSize = 2 * kNodeSize;  // of a tag: its header and its expressions

inline ENV4* EnvOf(const TAG4FILE& tag) { return tag.indexFile->env; }
inline BLOCK4* CursorLeaf(const TAG4FILE& tag) {
  return static_cast<BLOCK4*>(l4last(&tag.tree->path));
}
inline BLOCK4* ParentOf(const TAG4FILE& tag, const BLOCK4* block) {
  return static_cast<BLOCK4*>(l4prev(&tag.tree->path, block));
}

// Whether the keys are text in the "GENERAL" order.
bool SortsByWeight(const TAG4FILE& tag);

int ReportCorrupt(const TAG4FILE& tag, Location4 what);
// Whether a node can be there.
bool IsNodePosition(const INDEX4FILE& indexFile, int32_t position);

// These answer null after a reported error. A spare node stays in memory until several others have
// been asked for.

// Adds to the path the child at the last node's index, or the root to an empty path.
BLOCK4* StepDown(TAG4FILE& tag);
// A node on the level of `block`, but not on the path.
BLOCK4* FetchNeighbour(TAG4FILE& tag, const BLOCK4& block, int32_t position);
// An empty branch without neighbours, from the free chain or else from the end of the file.
BLOCK4* NewNode(TAG4FILE& tag);

void StepUp(TAG4FILE& tag);
void ClearPath(TAG4FILE& tag);
// To be called for every change to a node.
void MarkChanged(TAG4FILE& tag, BLOCK4& block);
// Gives the path's last node to the free chain.
int ReleaseLastNode(TAG4FILE& tag);
// Drops every node without writing it.
void ForgetNodes(TAG4FILE& tag);

// `tfile4skip` in stored order.
int32_t SkipStored(TAG4FILE& tag, int32_t count);

}  // namespace cdx
