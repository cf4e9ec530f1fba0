// The limits of the script parser and interpreter in one place. Each one
// has its own message in ScriptMessages.h or EvalMessages.h.
#pragma once

#include "platform/ValueBudget.h"

#include <cstddef>

namespace orv {

// The values a script or an expression builds (Format, joined texts,
// VarArrayCreate, SetLength) are bounded by the platform's budget, shared
// with every other builder of large values: kMaxValueBytes for one text or
// array, kMaxEvaluationBytes for one evaluation.

// A script or expression text longer than this is refused before parsing:
// its syntax tree costs a multiple of its size.
inline constexpr std::size_t kMaxScriptSourceBytes = 4u * 1024 * 1024;

// Elements of a syntax tree nested deeper than this end the parse: it bounds
// the work of every consumer that walks the tree recursively, and keeps the
// tree well inside what the XML layer reads back.
inline constexpr int kMaxSyntaxDepth = 256;

// Grammar items matched inside one another deeper than this end the parse.
// The matcher recurses once per item, so this bounds its use of the machine
// stack whatever the source or the grammar (a left-recursive rule included):
// about 1.3 MB, 2.8 MB with the address sanitizer. Real nesting reaches
// kMaxSyntaxDepth long before.
inline constexpr int kMaxMatchDepth = 4096;

// The most elements an array of a script may have, made by a declaration
// or by VarArrayCreate.
inline constexpr int kMaxArrayElements = 1 << 20;

// The most objects one script may make (string lists, components without
// an owner): they live as long as the script, so a loop that makes them
// without end would otherwise take the machine's memory long before the
// step limit ends it.
inline constexpr int kMaxScriptObjects = 1 << 20;

// Script routines calling one another (a procedure calling itself included,
// the main block counted) deeper than this end the run with their own
// message instead of exhausting the machine stack: a level of the
// interpreter takes about 0.9 KB of it in an optimised build and 4 KB in a
// debug build with the address sanitizer, so the deepest script needs at
// most 4 MB of the 8 MB of a program's main thread.
inline constexpr int kMaxCallDepth = 1000;

// The statements (and loop turns) one preparation of a report may run
// before its script is stopped: generous for any real template, and a
// clear end for a loop that never ends. The engine options carry the
// figure in force.
inline constexpr long long kDefaultScriptStepLimit = 100'000'000;

} // namespace orv
