#pragma once
/// Gives memory the program freed back to the system.

namespace trelhost {

/// The heaps of the threads that read a model or render tiles keep what they freed (a few
/// hundred megabytes after a large network's read or a zoom to its extents) for as long as
/// the host runs; this returns it, on a pool thread. Cheap enough after every command.
void ReturnFreedMemory();

}  // namespace trelhost
