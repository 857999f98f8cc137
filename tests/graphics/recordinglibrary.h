/*
 * Implements the PXT graphics interfaces with plain in-memory objects, so that a test can hand a
 * Library to drawing code and then inspect what that code made and asked for. Library creates the
 * resources and tracks them by address, in one set per kind. Stream and Transform are given a Log
 * by reference, while Texture, Space and Model are not. What a test may want to look at, such as
 * stream contents, transform operands and drawn models, is public on the concrete classes, beside
 * the interface that the code under test sees.
 */
#pragma once

// A recording stand-in for the graphics library: it logs creates, changes, destroys and draws,
// and keeps every stream's contents so that callers can be checked through the interface.

#include "graphics/pxt.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace recording
{
using Log = std::vector<std::string>;

// Keeps its four arrays public, so a test can compare contents directly as well as through the
// range getters. The log is held by reference and must outlive the stream.
class Stream : public PXTStream
{
public:
    Stream(Log& log, std::string name, std::int32_t format, std::int32_t vertexCount, std::int32_t indexCount);

    void setAddresses(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& addresses) override;
    void setColors(std::int32_t first, const PXTRange& range, const std::vector<PXTColor>& colors) override;
    void setIndices(std::int32_t first, const PXTRange& range, const std::vector<std::int32_t>& indices) override;
    void setPositions(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& positions) override;
    // The range getters hand their data back through a vector the caller supplies, which lets one
    // buffer serve several reads.
    void addresses(const PXTRange& range, std::vector<PXTVector>& out) const override;
    void colors(const PXTRange& range, std::vector<PXTColor>& out) const override;
    std::int32_t indexCount() const override;
    void indices(const PXTRange& range, std::vector<std::int32_t>& out) const override;
    bool isIndexed() const override;
    void positions(const PXTRange& range, std::vector<PXTVector>& out) const override;
    void render(const PXTRange& range) override;
    std::int32_t vertexCount() const override;
    std::int32_t vertexFormat() const override;

    // Being const, the name stays fixed for the stream's lifetime, and it also rules out assigning
    // one stream to another.
    const std::string name;
    // Every element is checked against the stream's and the source's bounds.
    std::vector<PXTVector> positionData;
    std::vector<PXTColor> colorData;
    std::vector<PXTVector> addressData;
    std::vector<std::int32_t> indexData;

private:
    Log& mLog;
    std::int32_t mFormat;
};

// Is handed no log, unlike Stream and Transform, so logging a texture's creation or change falls
// to the code that holds the texture.
class Texture : public PXTTexture
{
public:
    Texture(std::string name, const PXTImage& image);

    void setImage(const PXTImage& image) override;
    PXTVector address(std::int32_t column, std::int32_t row) const override;
    const PXTImage& image() const override;
    float columnAddress(std::int32_t column) const override;
    float rowAddress(std::int32_t row) const override;

    const std::string name;

private:
    // A PXTImage object of its own rather than a reference to the constructor's argument, so
    // passing a temporary leaves no dangling reference here.
    PXTImage mImage;
};

// Remembers which kind of transform was made and its operand instead of a matrix. Read kind first:
// it tells whether angle, vector or neither has a meaning.
class Transform : public PXTTransform
{
public:
    enum class Kind
    {
        // The starting value, kept apart from IDENTITY so that a test can tell a transform nobody
        // has set from one deliberately made the identity.
        UNSET,
        IDENTITY,
        ROTATION,
        SCALING,
        TRANSLATION
    };

    Transform(Log& log, std::string name);

    void makeIdentity() override;
    void makeRotation(float angle) override;
    void makeScaling(const PXTVector& vector) override;
    void makeTranslation(const PXTVector& vector) override;

    const std::string name;
    Kind kind = Kind::UNSET;
    // Belongs to ROTATION only; the other kinds take no angle.
    float angle = 0.0f;
    // Shared by SCALING and TRANSLATION, so the same numbers mean factors or offsets depending on
    // kind.
    PXTVector vector;

private:
    Log& mLog;
};

// The four getters return the stored bounds without comparing them. Whatever is stored as left
// comes back as xMin, even if it is greater than the right bound. Arguments run left, right,
// bottom, top, so a call in x, y, x, y order would compile and mix up the axes.
class Space : public PXTSpace
{
public:
    Space(std::string name, float left, float right, float bottom, float top);

    void setBounds(float left, float right, float bottom, float top) override;
    PXTVector mapPoint(const PXTVector& point) const override;
    float xMax() const override { return mRight; }
    float xMin() const override { return mLeft; }
    float yMax() const override { return mTop; }
    float yMin() const override { return mBottom; }

    const std::string name;

private:
    float mLeft;
    float mRight;
    float mBottom;
    float mTop;
};

// Records itself as a user of its parts, as models do.
class Model : public PXTModel
{
public:
    Model(std::string name, PXTStream* stream, const PXTRange& range, PXTPrimitiveType* primitiveType,
          PXTShadeMode* shadeMode, PXTBlender* blender, PXTTexture* texture);
    // Destructors are noexcept by default, and an exception leaving one would end the program. The
    // specification lets a failed check in here reach the test instead. Throwing while another
    // exception is already unwinding the stack still terminates.
    ~Model() noexcept(false) override;

    // The current parts come in as references to pointers, so a model can replace them, and a
    // caller that passes the same variables to the next model tells it what is already bound.
    void bindChanged(const PXTKey* switchKey, PXTStream*& currentStream, PXTPrimitiveType*& currentPrimitiveType,
                     PXTShadeMode*& currentShadeMode, PXTBlender*& currentBlender, PXTTexture*& currentTexture) override;
    void setBlender(PXTBlender* blender) override;
    void setPrimitiveType(PXTPrimitiveType* primitiveType) override;
    void setRange(const PXTRange& range) override;
    void setShadeMode(PXTShadeMode* shadeMode) override;
    void setStream(PXTStream* stream) override;
    void setTexture(PXTTexture* texture) override;
    PXTBlender* blender() const override { return mBlender; }
    void draw() override;
    PXTPrimitiveType* primitiveType() const override { return mPrimitiveType; }
    const PXTRange& range() const override { return mRange; }
    PXTShadeMode* shadeMode() const override { return mShadeMode; }
    PXTStream* stream() const override { return mStream; }
    PXTTexture* texture() const override { return mTexture; }

    const std::string name;

private:
    // The parts are held by plain pointer, so each must stay alive for as long as the model uses
    // it.
    PXTStream* mStream;
    PXTRange mRange;
    PXTPrimitiveType* mPrimitiveType;
    PXTShadeMode* mShadeMode;
    PXTBlender* mBlender;
    PXTTexture* mTexture;
};

// One class serves the three interfaces that amount to a method number: Library instantiates it
// for primitive types, shade modes and blenders.
template <class Interface>
class Method : public Interface
{
public:
    explicit Method(std::int32_t method) : mMethod(method) {}
    std::int32_t method() const override { return mMethod; }

private:
    std::int32_t mMethod;
};

class Library : public PXTLibrary
{
public:
    Library();
    // Deletes what the caller left undestroyed.
    ~Library() noexcept(false) override;

    // The overload is chosen by the pointer's static type. A bare nullptr fits all five equally
    // and does not compile, so a null argument has to be cast to the intended resource type.
    void beginChange(PXTModel* model) override;
    void beginChange(PXTSpace* space) override;
    void beginChange(PXTTransform* transform) override;
    void beginChange(PXTTexture* texture) override;
    void beginChange(PXTStream* stream) override;
    void beginFrame(PXTSpace* space) override;
    void clear(const PXTColor& color) override;
    void destroy(PXTModel* model) override;
    void destroy(PXTSpace* space) override;
    void destroy(PXTTransform* transform) override;
    void destroy(PXTTexture* texture) override;
    void destroy(PXTStream* stream) override;
    void close() override;
    void drawModel(PXTModel* model) override;
    void endChange(PXTModel* model) override;
    void endChange(PXTSpace* space) override;
    void endChange(PXTTransform* transform) override;
    void endChange(PXTTexture* texture) override;
    void endChange(PXTStream* stream) override;
    void endFrame() override;
    void open(PXTDevice* device) override;
    PXTStream* createStream(std::int32_t vertexFormat, std::int32_t vertexCount, std::int32_t indexCount) override;
    PXTTexture* createTexture(const PXTImage& image) override;
    PXTTransform* createTransform() override;
    PXTSpace* createSpace(float left, float right, float bottom, float top) override;
    PXTModel* createModel(PXTStream* stream, const PXTRange& range, PXTPrimitiveType* primitiveType,
                          PXTShadeMode* shadeMode, PXTBlender* blender, PXTTexture* texture) override;
    void popTransform() override;
    void pushTransform(PXTTransform* transform) override;
    void present() override;
    PXTBlender* blender(std::int32_t method) override;
    PXTDevice* activeDevice() override;
    PXTDevice* device(std::int32_t index) override;
    std::int32_t deviceCount() override;
    PXTPrimitiveType* primitiveType(std::int32_t method) override;
    PXTTexture* nullTexture() override;
    // These five accessors return copies. A caller can therefore destroy resources while looping
    // over the result, but has to ask again to see the change. The order is that of the addresses,
    // not of creation.
    std::set<PXTStream*> streams() override { return mStreams; }
    std::set<PXTTexture*> textures() override { return mTextures; }
    std::set<PXTTransform*> transforms() override { return mTransforms; }
    std::set<PXTSpace*> spaces() override { return mSpaces; }
    std::set<PXTModel*> models() override { return mModels; }
    PXTShadeMode* shadeMode(std::int32_t method) override;
    std::int32_t updateState() override;

    // What the last createStream and createModel made, with their contents.
    Stream* lastStream() const { return mLastStream; }
    // Returns the concrete Model rather than the interface, so a test can reach its name without a
    // cast. Null until the library has recorded a model.
    Model* lastModel() const { return mLastModel; }

    // Public and mutable, so a test can clear the entries of its preparation and compare only what
    // follows. It is destroyed after the destructor's body has run, so deletions made there can
    // still be logged.
    Log log;
    // Holds plain pointers, so an entry may be followed only while its model still exists.
    std::vector<PXTModel*> drawnModels;

private:
    std::string nextName(const char* kind);

    std::int32_t mNextNumber = 1;
    Stream* mLastStream = nullptr;
    Model* mLastModel = nullptr;
    std::set<PXTStream*> mStreams;
    std::set<PXTTexture*> mTextures;
    std::set<PXTTransform*> mTransforms;
    std::set<PXTSpace*> mSpaces;
    std::set<PXTModel*> mModels;
    // Deques, because adding at an end leaves existing elements where they are. Pointers already
    // handed out for earlier methods stay valid, whereas a growing vector would move its elements.
    std::deque<Method<PXTPrimitiveType>> mPrimitiveTypes;
    std::deque<Method<PXTShadeMode>> mShadeModes;
    std::deque<Method<PXTBlender>> mBlenders;
    // Part of the library itself, so it lives exactly as long as the library and must not be
    // deleted like the created textures.
    Texture mNullTexture;
};

// The name under which the library logs a resource it made.
std::string nameOf(const PXTResource* resource);
} // namespace recording
