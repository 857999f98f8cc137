/*
 * Plays COM and DirectMusic from a script. After CoInitialize(), CoCreateInstance() makes a Loader
 * or a Performance; the loader turns file names into Segment objects, and the performance logs
 * which segment it is told to play or stop. Results and log lines go through m().script. Each
 * object delegates its references to a Count, while kept() owns the memory until resetMusic().
 */
#include "platform/fake/fakemusic.h"

#include "platform/shared/widetext.h"

#include <memory>
#include <vector>

namespace
{
fake::Music& m()
{
    return fake::music();
}

// The fake's objects stay allocated until the next reset, so that a release too many is
// caught by its count instead of touching freed memory.
std::vector<std::unique_ptr<IUnknown, void (*)(IUnknown*)>>& kept();

// One reference count with the fake's leak script and the log line of each release.
class Count
{
public:
    Count(std::string name, int& live, const ULONG& leaked) : mName(std::move(name)), mLive(live), mLeaked(leaked)
    {
        ++mLive;
    }

    ULONG release()
    {
        if (mReferences == 0)
            return 0;
        // With one reference and a leak of 2 the caller is told 2, but mReferences reaches 0 and
        // the object no longer counts as live.
        const ULONG left = --mReferences + mLeaked;
        m().script.log(mName + ".Release(" + std::to_string(left) + ")");
        if (mReferences == 0)
            --mLive;
        return left;
    }

private:
    std::string mName;
    // Refers to a counter in the shared state. resetMusic() assigns new values to that state
    // without moving it, so the reference stays valid.
    int& mLive;
    // Held by reference so that a leak set after the object was created still shows in its
    // releases.
    const ULONG& mLeaked;
    ULONG mReferences = 1;
};

class Segment final : public IDirectMusicSegment8
{
public:
    // mName is declared before mCount and so is ready when the label is built; the parameter has
    // been moved from by then.
    explicit Segment(std::string name) : mName(std::move(name)), mCount("Segment(" + mName + ")", m().liveSegments, none) {}
    ~Segment() override = default;

    ULONG Release() override { return mCount.release(); }
    HRESULT SetRepeats(DWORD repeats) override
    {
        return m().script.answer("SetRepeats", mName + ", " + std::to_string(repeats), S_OK);
    }
    HRESULT Download(IUnknown*) override { return m().script.answer("Download", mName, S_OK); }
    HRESULT Unload(IUnknown*) override { return m().script.answer("Unload", mName, S_OK); }

    const std::string& name() const { return mName; }

private:
    // Static because Count keeps a reference to it; segments have no scripted leak.
    static constexpr ULONG none = 0;
    std::string mName;
    Count mCount;
};

std::string nameOf(IUnknown* object)
{
    if (!object)
        return "NULL";
    // Segments arrive as plain IUnknown, so the dynamic cast finds out whether there is a file
    // name to log.
    const auto* segment = dynamic_cast<const Segment*>(object);
    return segment ? segment->name() : "other";
}

class Performance final : public IDirectMusicPerformance8
{
public:
    ~Performance() override = default;

    ULONG Release() override { return mCount.release(); }

    HRESULT InitAudio(IDirectMusic** music, IDirectSound** sound, HWND window, DWORD pathType, DWORD channels,
                      DWORD flags, DMUS_AUDIOPARAMS* parameters) override
    {
        // The log shows "objects, " if any pointer or window was passed. With none, path type 8,
        // 64 channels and flags 0x3f give "InitAudio(8, 64, 0x3f)".
        const bool nothingPassed = !music && !sound && !window && !parameters;
        return m().script.answer("InitAudio",
                                 std::string(nothingPassed ? "" : "objects, ") + std::to_string(pathType) + ", " +
                                     std::to_string(channels) + ", " + fake::hex(flags),
                                 S_OK);
    }

    HRESULT PlaySegmentEx(IUnknown* source, WCHAR*, IUnknown*, DWORD flags, REFERENCE_TIME, IDirectMusicSegmentState**,
                          IUnknown*, IUnknown*) override
    {
        return m().script.answer("PlaySegmentEx", nameOf(source) + ", " + fake::hex(flags), S_OK);
    }

    HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState*, MUSIC_TIME, DWORD) override
    {
        return m().script.answer("Stop", nameOf(segment), S_OK);
    }

    HRESULT CloseDown() override { return m().script.answer("CloseDown", "", S_OK); }

private:
    Count mCount{"Performance", m().livePerformances, m().leakedPerformanceReferences};
};

class Loader final : public IDirectMusicLoader8
{
public:
    ~Loader() override = default;

    ULONG Release() override { return mCount.release(); }

    HRESULT LoadObjectFromFile(REFCLSID classId, REFIID interfaceId, WCHAR* filePath, LPVOID* object) override
    {
        // Converted to UTF-8, so the names in missingFiles must be spelled in UTF-8 too.
        const std::string name = filePath ? widetext::toUtf8(filePath) : "NULL";
        const bool segment = classId == CLSID_DirectMusicSegment && interfaceId == IID_IDirectMusicSegment8;
        // The type is checked before the file, so a wrong class or interface is reported even for
        // a missing name.
        const HRESULT fallback = !segment ? DMUS_E_TYPE_UNSUPPORTED
                                 : m().missingFiles.count(name) != 0 ? DMUS_E_LOADER_FAILEDOPEN
                                                                      : S_OK;
        const HRESULT result = m().script.answer("LoadObjectFromFile", name, fallback);
        if (!object)
            return result;
        *object = nullptr;
        // A partial load is a success that still delivers a segment. The test is on the final
        // result, so a scripted success gives one even for a name in missingFiles.
        if (result == S_OK || result == DMUS_S_PARTIALLOAD)
        {
            auto* created = new Segment(name);
            // The list knows its entries only as IUnknown, so each one carries a deleter that
            // casts back to the class it was created as.
            kept().emplace_back(created, [](IUnknown* p) { delete static_cast<Segment*>(p); });
            *object = static_cast<IDirectMusicSegment8*>(created);
        }
        return result;
    }

private:
    Count mCount{"Loader", m().liveLoaders, m().leakedLoaderReferences};
};

// Defined after the classes but declared ahead of them, because the loader already stores its
// segments here.
std::vector<std::unique_ptr<IUnknown, void (*)(IUnknown*)>>& kept()
{
    static std::vector<std::unique_ptr<IUnknown, void (*)(IUnknown*)>> objects;
    return objects;
}
} // namespace

namespace fake
{
Music& music()
{
    static Music state;
    return state;
}

void resetMusic()
{
    // Deletes loaders, performances and segments alike, released or not; no pointer to them may
    // outlive this call.
    kept().clear();
    music() = Music{};
}
} // namespace fake

HRESULT CoInitialize(LPVOID)
{
    // The first call answers S_OK and later ones S_FALSE. Both are successes and are counted, so
    // two calls need two CoUninitialize() calls.
    const HRESULT result = m().script.answer("CoInitialize", "", m().comInitializations == 0 ? S_OK : S_FALSE);
    if (SUCCEEDED(result))
        ++m().comInitializations;
    return result;
}

void CoUninitialize()
{
    m().script.log("CoUninitialize");
    // The guard stops the count at zero, so a surplus call appears in the log without spoiling the
    // next initialisation.
    if (m().comInitializations > 0)
        --m().comInitializations;
}

HRESULT CoCreateInstance(REFCLSID classId, IUnknown*, DWORD context, REFIID interfaceId, LPVOID* object)
{
    const bool loader = classId == CLSID_DirectMusicLoader && interfaceId == IID_IDirectMusicLoader8;
    const bool performance = classId == CLSID_DirectMusicPerformance && interfaceId == IID_IDirectMusicPerformance8;
    const std::string kind = loader ? "Loader" : performance ? "Performance" : "other";
    // Missing initialisation is reported ahead of an unknown class.
    const HRESULT fallback = m().comInitializations == 0 ? CO_E_NOTINITIALIZED
                             : kind == "other"            ? REGDB_E_CLASSNOTREG
                                                          : S_OK;
    const HRESULT result = m().script.answer("CoCreateInstance", kind + ", " + fake::hex(context), fallback);
    if (!object)
        return result;
    *object = nullptr;
    // The kind is tested too, since a scripted S_OK for an unknown class has no object to build;
    // the caller then gets that result with a null pointer.
    if (result != S_OK || kind == "other")
        return result;
    if (loader)
    {
        auto* created = new Loader;
        kept().emplace_back(created, [](IUnknown* p) { delete static_cast<Loader*>(p); });
        *object = static_cast<IDirectMusicLoader8*>(created);
    }
    else
    {
        auto* created = new Performance;
        kept().emplace_back(created, [](IUnknown* p) { delete static_cast<Performance*>(p); });
        *object = static_cast<IDirectMusicPerformance8*>(created);
    }
    return result;
}
