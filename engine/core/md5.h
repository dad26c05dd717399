#pragma once
// The MD5 compression function (RFC 1321) on one 64-byte block, without
// padding or length: the connect handshake keys its challenge digest with it.
// The block is 16 words, each taken as MD5 takes the little-endian bytes of
// a word; the result is the four state words after the block, the initial
// state added.

#include "platform/types.h"

/// MD5's initial state, transformed by one block.
void md5Block(const U32 block[16], U32 digest[4]);
