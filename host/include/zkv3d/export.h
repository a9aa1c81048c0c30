#pragma once
// Marks a symbol as part of a module's public interface (everything else is hidden).
#define ZKV3D_EXPORT __attribute__((visibility("default")))
