#pragma once

// The limit on open descriptors. A deep walk keeps one enumeration open per level, and the
// toolkit needs a few of its own (the display connection, its wake-up pipes), so start-up
// raises the limit as far as it may and refuses to run with too few.

#include <cstdint>

// Raises the soft limit on open descriptors to the hard limit. Returns the soft limit in force
// afterwards; a failure leaves the limit as it was.
std::uint64_t RaiseDescriptorLimit();

// The descriptors, the three standard ones among them, that the programs need at the least:
// the display connection and the toolkit's pipes and notifications, a message box, the
// read-ahead's workers (which give theirs up first) and one enumeration of the walk.
constexpr int kFewestDescriptors = 16;

// Makes the process's table of descriptors hold count of them at once (or as many as the soft
// limit allows) from now on. Where the table must grow while threads share it, Linux makes the
// thread that grows it wait until every thread is past any use of the old one, milliseconds at a
// time; grown while the process has one thread, it costs nothing. Opens nothing that stays open.
void ReserveDescriptorTable(int count);

// The descriptors below the soft limit that are not open, counted up to atMost: the exact
// number when fewer are free, atMost otherwise (also when the limit cannot be read), so a high
// limit costs no more than a low one.
int FreeDescriptors(int atMost);
