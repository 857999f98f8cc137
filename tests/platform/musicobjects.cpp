/*
 * Creates the loader and then the performance through COM and hands the caller one reference to
 * each. When the second creation fails the loader is already set, and the caller still has to
 * release it.
 */
#include "tests/platform/musicobjects.h"

#include <gtest/gtest.h>

namespace testsupport
{
void createMusicObjects(IDirectMusicLoader8*& loader, IDirectMusicPerformance8*& performance)
{
    void* object = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8, &object), S_OK);
    loader = static_cast<IDirectMusicLoader8*>(object);
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8, &object),
              S_OK);
    performance = static_cast<IDirectMusicPerformance8*>(object);
}
} // namespace testsupport
