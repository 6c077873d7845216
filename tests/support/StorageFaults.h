#pragma once
// Makes the real user storage misbehave for one scope, through the storage opener seam.

enum class StorageFault {
    NeverReady,        // the storage never reports ready
    WriteStopsHalfway, // a write stores the first half of its bytes, then fails
    RenameFails,       // renaming fails
    ReadFails,         // reading a file fails
};

class ScopedStorageFault {
public:
    explicit ScopedStorageFault(StorageFault fault);
    ~ScopedStorageFault();
    ScopedStorageFault(const ScopedStorageFault&) = delete;
    ScopedStorageFault& operator=(const ScopedStorageFault&) = delete;
};
