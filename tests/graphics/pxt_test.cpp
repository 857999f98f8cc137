/*
 * Checks the bookkeeping that PXT objects inherit (user records, change brackets, keys, cloning)
 * and the helpers that create or set transforms. No graphics device is needed: the helpers run on
 * a recording library that writes the calls it gets into a log. Comparing the whole log proves the
 * order of the calls as well as the result, so an additional call in a helper fails the test too.
 */
#include "graphics/pxt.h"
#include "graphics/pxttransform.h"

#include "tests/graphics/failure.h"
#include "tests/graphics/recordinglibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using testing::ElementsAre;

TEST(PXTObject, KeepsOneRecordPerAddUser)
{
    PXTObject used;
    PXTObject first;
    PXTObject second;
    // The same user added twice has two records and must be removed twice; the record of the other
    // user stays untouched.
    used.addUser(&first);
    used.addUser(&first);
    used.addUser(&second);
    EXPECT_EQ(used.userCount(&first), 2u);

    used.removeUser(&first);
    EXPECT_EQ(used.userCount(&first), 1u);
    EXPECT_EQ(used.userCount(&second), 1u);
    used.removeUser(&first);
    used.removeUser(&first); // no record left: nothing to remove
    EXPECT_EQ(used.userCount(&first), 0u);
    EXPECT_EQ(used.userCount(&second), 1u);
}

TEST(PXTResource, ChangeBracketsNestAndCount)
{
    PXTResource resource;
    EXPECT_FALSE(resource.isChanging());
    resource.beginChange(nullptr);
    resource.beginChange(nullptr);
    // Two begins and one end still count as changing; the bracket closes with the second end.
    resource.endChange(nullptr);
    EXPECT_TRUE(resource.isChanging());
    resource.endChange(nullptr);
    EXPECT_FALSE(resource.isChanging());
    EXPECT_TRUE(resource.invariant());

    resource.endChange(nullptr); // unbalanced
    // One end too many is not reported by a throw; it shows in the invariant.
    EXPECT_FALSE(resource.invariant());
    // Brings the count back into balance before the resource is destroyed.
    resource.beginChange(nullptr);
}

TEST(PXTResource, EachPartRecognisesOnlyItsOwnKey)
{
    const PXTKey changeKey;
    const PXTKey resourceKey;
    const PXTKey switchKey;
    PXTResource resource;
    // A part without a key recognises none.
    EXPECT_FALSE(resource.isResourceKey(&resourceKey));
    EXPECT_FALSE(resource.isSwitchKey(&switchKey));

    // The three parts have separate keys, and the qualified name picks the part whose key is set.
    resource.PXTChangeable::setKey(&changeKey);
    resource.PXTOpenable::setKey(&resourceKey);
    resource.PXTSwitchable::setKey(&switchKey);
    EXPECT_TRUE(resource.isResourceKey(&resourceKey));
    EXPECT_TRUE(resource.isSwitchKey(&switchKey));
    EXPECT_FALSE(resource.isResourceKey(&switchKey));
    EXPECT_FALSE(resource.isSwitchKey(&resourceKey));
    EXPECT_FALSE(resource.isResourceKey(&changeKey));
    EXPECT_FALSE(resource.isSwitchKey(nullptr));
}

TEST(PXTResource, CloningFailsUnlessOverridden)
{
    PXTResource resource;
    const Failure failure = failureOf([&] { resource.clone(); });
    EXPECT_EQ(failure.text, "Cloneing not implemented.");
    EXPECT_EQ(failure.fileName, "pxt.cpp");

    // The texture of the recording library inherits clone() as it is, so the call through
    // PXTTexture ends in the same report.
    recording::Library library;
    PXTTexture* texture = library.createTexture(PXTImage());
    EXPECT_EQ(failureOf([&] { texture->clone(); }).text, "Cloneing not implemented.");
    library.destroy(texture);
}

TEST(TransformHelpers, MakeTheTransformInsideOneChangeBracket)
{
    using Kind = recording::Transform::Kind;
    struct Case
    {
        // create makes a new transform and set changes an existing one; both must lead to the call
        // named by make and leave the given kind.
        const char* name;
        std::function<PXTTransform*(PXTLibrary*)> create;
        std::function<void(PXTLibrary*, PXTTransform*)> set;
        const char* make;
        Kind kind;
    };
    const std::vector<Case> cases{
        {"rotation", [](PXTLibrary* l) { return createRotation(l, 0.5f); },
         [](PXTLibrary* l, PXTTransform* t) { setRotation(l, t, 0.5f); }, "makeRotation", Kind::ROTATION},
        {"scaling", [](PXTLibrary* l) { return createScaling(l, PXTVector(2.0f, 3.0f)); },
         [](PXTLibrary* l, PXTTransform* t) { setScaling(l, t, PXTVector(2.0f, 3.0f)); }, "makeScaling", Kind::SCALING},
        {"translation", [](PXTLibrary* l) { return createTranslation(l, PXTVector(2.0f, 3.0f)); },
         [](PXTLibrary* l, PXTTransform* t) { setTranslation(l, t, PXTVector(2.0f, 3.0f)); }, "makeTranslation",
         Kind::TRANSLATION},
    };
    for (const Case& c : cases)
    {
        // Transforms are numbered from 1 within a library, so a new library per case keeps the
        // names transform1 and transform2 valid.
        recording::Library library;
        PXTTransform* created = c.create(&library);
        const std::string make = std::string(c.make) + " transform1";
        EXPECT_THAT(library.log, ElementsAre("createTransform transform1", "beginChange transform1", make,
                                             "endChange transform1"))
            << c.name;
        EXPECT_FALSE(created->isChanging()) << c.name;

        // The cast reaches the recorded kind, angle and vector.
        auto* transform = dynamic_cast<recording::Transform*>(library.createTransform());
        // Drops the calls made so far; what follows in the log comes from the set helper alone.
        library.log.clear();
        c.set(&library, transform);
        EXPECT_THAT(library.log, ElementsAre("beginChange transform2", std::string(c.make) + " transform2",
                                             "endChange transform2"))
            << c.name;
        EXPECT_EQ(transform->kind, c.kind) << c.name;
        if (Kind::ROTATION == c.kind)
        {
            // 0.5, 2 and 3 are exact in binary and are only handed through, so they are compared
            // without a tolerance.
            EXPECT_EQ(transform->angle, 0.5f);
        }
        else
        {
            EXPECT_EQ(transform->vector.x(), 2.0f) << c.name;
            EXPECT_EQ(transform->vector.y(), 3.0f) << c.name;
        }
        EXPECT_FALSE(transform->isChanging()) << c.name;
        library.destroy(created);
        library.destroy(transform);
    }
}

TEST(TransformHelpers, RotationByZeroIsARotation)
{
    recording::Library library;
    // A turn by zero changes no point, yet the helper must still make a rotation and close its
    // bracket.
    auto* transform = dynamic_cast<recording::Transform*>(createRotation(&library, 0.0f));
    EXPECT_EQ(transform->kind, recording::Transform::Kind::ROTATION);
    EXPECT_EQ(transform->angle, 0.0f);
    EXPECT_FALSE(transform->isChanging());
    library.destroy(transform);
    EXPECT_TRUE(library.transforms().empty());
}
