/*
 * Gives the constant 1; Low.h includes it under two paths, so the guard matters.
 */
#pragma once
inline int Ok() { return 1; }
