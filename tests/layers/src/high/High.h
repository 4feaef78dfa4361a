#pragma once
// A higher layer's header for the include check's own test.
inline int High() { return 2; }
