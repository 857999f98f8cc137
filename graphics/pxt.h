#pragma once

// The graphics library's object model and its abstract interfaces.

#include "graphics/pxttypes.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// A one-byte member whose address is its identity; resources compare offered keys with theirs.
class PXTKey
{
private:
    std::uint8_t mByte = 0;
};

// The base of every object of the library: the multiset of the objects that use it.
class PXTObject
{
public:
    PXTObject() = default;
    PXTObject(const PXTObject&) = delete;
    PXTObject& operator=(const PXTObject&) = delete;
    virtual ~PXTObject() noexcept(false);

    void addUser(PXTObject* user);
    // Removes one record of the user, if there is one.
    void removeUser(PXTObject* user);
    // How many records of the user the object holds.
    std::size_t userCount(const PXTObject* user) const;

private:
    std::multiset<PXTObject*, std::less<>> mUsers;
};

// The change part: a counter of nested change brackets.
class PXTChangeable
{
public:
    PXTChangeable() = default;
    virtual ~PXTChangeable() noexcept(false);

    virtual void beginChange(const PXTKey* key);
    virtual void endChange(const PXTKey* key);
    // Copies the data in main memory into the device copy; nothing in the base.
    virtual void commit(const PXTKey* key);

    bool isChanging() const;
    bool invariant() const;
    void setKey(const PXTKey* key);

private:
    const PXTKey* mKey = nullptr;
    std::int32_t mCount = 0;
};

// The switch part: binds a resource into the drawing pipeline and unbinds it.
class PXTSwitchable
{
public:
    PXTSwitchable() = default;
    virtual ~PXTSwitchable() noexcept(false);

    virtual void switchOn(const PXTKey* key);
    virtual void switchOff(const PXTKey* key);

    bool isSwitchKey(const PXTKey* key) const;
    void setKey(const PXTKey* key);

private:
    const PXTKey* mKey = nullptr;
};

// The open part: creates and releases the device copy of a resource.
class PXTOpenable
{
public:
    PXTOpenable() = default;
    virtual ~PXTOpenable() noexcept(false);

    virtual void open(const PXTKey* key);
    virtual void close(const PXTKey* key);

    bool isResourceKey(const PXTKey* key) const;
    void setKey(const PXTKey* key);

private:
    const PXTKey* mKey = nullptr;
};

class PXTResource;

// The clone part: fails unless a resource overrides it.
class PXTCloneable
{
public:
    PXTCloneable() = default;
    virtual ~PXTCloneable() noexcept(false);

    virtual PXTResource* clone();
};

class PXTResource : public PXTObject, public PXTChangeable, public PXTSwitchable, public PXTOpenable, public PXTCloneable
{
public:
    PXTResource() = default;
    ~PXTResource() noexcept(false) override;
};

class PXTStream : public PXTResource
{
public:
    static constexpr std::int32_t COLOR_VERTEX_FORMAT = 1;    // position and colour
    static constexpr std::int32_t TEXTURED_VERTEX_FORMAT = 2; // position, colour and texture address

    // Setters copy the elements range.first() ... range.end() - 1 of the array into the elements
    // first, first + 1, ... of the stream; getters resize out to range.count().
    virtual void setAddresses(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& addresses) = 0;
    virtual void setColors(std::int32_t first, const PXTRange& range, const std::vector<PXTColor>& colors) = 0;
    virtual void setIndices(std::int32_t first, const PXTRange& range, const std::vector<std::int32_t>& indices) = 0;
    virtual void setPositions(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& positions) = 0;
    virtual void addresses(const PXTRange& range, std::vector<PXTVector>& out) const = 0;
    virtual void colors(const PXTRange& range, std::vector<PXTColor>& out) const = 0;
    virtual std::int32_t indexCount() const = 0;
    virtual void indices(const PXTRange& range, std::vector<std::int32_t>& out) const = 0;
    virtual bool isIndexed() const = 0;
    virtual void positions(const PXTRange& range, std::vector<PXTVector>& out) const = 0;
    // Draws the range (vertices, or indices of an indexed stream) with the current primitive type.
    virtual void render(const PXTRange& range) = 0;
    virtual std::int32_t vertexCount() const = 0;
    virtual std::int32_t vertexFormat() const = 0;
};

class PXTTexture : public PXTResource
{
public:
    // Only inside a change bracket.
    virtual void setImage(const PXTImage& image) = 0;
    // The address of the centre of a pixel: ((column + 0.5) / columns, (row + 0.5) / rows).
    virtual PXTVector address(std::int32_t column, std::int32_t row) const = 0;
    virtual const PXTImage& image() const = 0;
    virtual float columnAddress(std::int32_t column) const = 0;
    virtual float rowAddress(std::int32_t row) const = 0;
};

// One display configuration.
class PXTDevice : public PXTResource
{
public:
    static constexpr std::int32_t HAL_DEVICE = 1;
    static constexpr std::int32_t REFERENCE_DEVICE = 2;
    static constexpr std::int32_t WINDOWED = 1;
    static constexpr std::int32_t FULL_SCREEN = 2;
    static constexpr std::int32_t X8R8G8B8_COLOR_FORMAT = 1; // 32 bits without alpha
    static constexpr std::int32_t A8R8G8B8_COLOR_FORMAT = 2; // 32 bits with alpha

    virtual std::int32_t colorFormat() const = 0;
    virtual std::int32_t height() const = 0;
    virtual bool isDefaultAdapter() const = 0;
    virtual std::string name() const = 0;
    // Hz; 0 where the adapter reports none.
    virtual std::int32_t refreshRate() const = 0;
    virtual std::int32_t screenMode() const = 0;
    virtual std::int32_t type() const = 0;
    virtual std::int32_t width() const = 0;
};

// A 4 x 4 matrix pushed around the draws it moves; each make replaces the whole matrix.
class PXTTransform : public PXTResource
{
public:
    virtual void makeIdentity() = 0;
    // Radians, counter-clockwise with y up.
    virtual void makeRotation(float angle) = 0;
    virtual void makeScaling(const PXTVector& vector) = 0;
    virtual void makeTranslation(const PXTVector& vector) = 0;
};

// The orthographic 2D space of a frame; x grows to the right, y upwards.
class PXTSpace : public PXTResource
{
public:
    virtual void setBounds(float left, float right, float bottom, float top) = 0;
    // Always fails.
    virtual PXTVector mapPoint(const PXTVector& point) const = 0;
    virtual float xMax() const = 0;
    virtual float xMin() const = 0;
    virtual float yMax() const = 0;
    virtual float yMin() const = 0;
};

class PXTPrimitiveType : public PXTResource
{
public:
    static constexpr std::int32_t POINT_LIST = 1;
    static constexpr std::int32_t LINE_LIST = 2;
    static constexpr std::int32_t LINE_STRIP = 3;
    static constexpr std::int32_t TRIANGLE_LIST = 4;
    static constexpr std::int32_t TRIANGLE_STRIP = 5;
    static constexpr std::int32_t TRIANGLE_FAN = 6;

    virtual std::int32_t method() const = 0;
};

class PXTShadeMode : public PXTResource
{
public:
    static constexpr std::int32_t FLAT_SHADING = 1;
    static constexpr std::int32_t GOURAUD_SHADING = 2;

    virtual std::int32_t method() const = 0;
};

class PXTBlender : public PXTResource
{
public:
    static constexpr std::int32_t NO_BLENDING = 1;
    static constexpr std::int32_t ALPHA_BLENDING = 2;    // source alpha and inverse source alpha, added
    static constexpr std::int32_t ADDITIVE_BLENDING = 3; // source alpha and one, added

    virtual std::int32_t method() const = 0;
};

// One draw call's parts: a range of a stream, a primitive type, a shade mode, a blender and a texture.
class PXTModel : public PXTResource
{
public:
    // Switches on, and makes current, each part that differs from the library's current one.
    virtual void bindChanged(const PXTKey* switchKey, PXTStream*& currentStream, PXTPrimitiveType*& currentPrimitiveType,
                             PXTShadeMode*& currentShadeMode, PXTBlender*& currentBlender, PXTTexture*& currentTexture) = 0;
    virtual void setBlender(PXTBlender* blender) = 0;
    virtual void setPrimitiveType(PXTPrimitiveType* primitiveType) = 0;
    virtual void setRange(const PXTRange& range) = 0;
    virtual void setShadeMode(PXTShadeMode* shadeMode) = 0;
    virtual void setStream(PXTStream* stream) = 0;
    virtual void setTexture(PXTTexture* texture) = 0;
    virtual PXTBlender* blender() const = 0;
    virtual void draw() = 0;
    virtual PXTPrimitiveType* primitiveType() const = 0;
    virtual const PXTRange& range() const = 0;
    virtual PXTShadeMode* shadeMode() const = 0;
    virtual PXTStream* stream() const = 0;
    virtual PXTTexture* texture() const = 0;
};

// The graphics library of one window: it creates, changes, draws and destroys every resource.
class PXTLibrary : public PXTObject
{
public:
    static constexpr std::int32_t CLOSED = 1;
    static constexpr std::int32_t OPEN = 2;
    static constexpr std::int32_t PAUSED = 3;  // device lost
    static constexpr std::int32_t DOWN = 4;    // device lost and ready to be reset
    static constexpr std::int32_t DRAWING = 5; // inside a frame

    virtual void beginChange(PXTModel* model) = 0;
    virtual void beginChange(PXTSpace* space) = 0;
    virtual void beginChange(PXTTransform* transform) = 0;
    virtual void beginChange(PXTTexture* texture) = 0;
    virtual void beginChange(PXTStream* stream) = 0;
    virtual void beginFrame(PXTSpace* space) = 0;
    virtual void clear(const PXTColor& color) = 0;
    virtual void destroy(PXTModel* model) = 0;
    virtual void destroy(PXTSpace* space) = 0;
    virtual void destroy(PXTTransform* transform) = 0;
    virtual void destroy(PXTTexture* texture) = 0;
    virtual void destroy(PXTStream* stream) = 0;
    virtual void close() = 0;
    virtual void drawModel(PXTModel* model) = 0;
    virtual void endChange(PXTModel* model) = 0;
    virtual void endChange(PXTSpace* space) = 0;
    virtual void endChange(PXTTransform* transform) = 0;
    // Also commits a texture or stream that is no longer changing, unless the library is CLOSED.
    virtual void endChange(PXTTexture* texture) = 0;
    virtual void endChange(PXTStream* stream) = 0;
    virtual void endFrame() = 0;
    virtual void open(PXTDevice* device) = 0;
    // An indexed stream when indexCount is above 0.
    virtual PXTStream* createStream(std::int32_t vertexFormat, std::int32_t vertexCount, std::int32_t indexCount) = 0;
    // Keeps a copy of the image.
    virtual PXTTexture* createTexture(const PXTImage& image) = 0;
    virtual PXTTransform* createTransform() = 0;
    virtual PXTSpace* createSpace(float left, float right, float bottom, float top) = 0;
    virtual PXTModel* createModel(PXTStream* stream, const PXTRange& range, PXTPrimitiveType* primitiveType,
                                  PXTShadeMode* shadeMode, PXTBlender* blender, PXTTexture* texture) = 0;
    virtual void popTransform() = 0;
    // Pushes the current transform multiplied on the right by this one.
    virtual void pushTransform(PXTTransform* transform) = 0;
    virtual void present() = 0;
    virtual PXTBlender* blender(std::int32_t method) = 0;
    virtual PXTDevice* activeDevice() = 0;
    virtual PXTDevice* device(std::int32_t index) = 0;
    virtual std::int32_t deviceCount() = 0;
    virtual PXTPrimitiveType* primitiveType(std::int32_t method) = 0;
    // Switched on, binds no texture.
    virtual PXTTexture* nullTexture() = 0;
    virtual std::set<PXTStream*> streams() = 0;
    virtual std::set<PXTTexture*> textures() = 0;
    virtual std::set<PXTTransform*> transforms() = 0;
    virtual std::set<PXTSpace*> spaces() = 0;
    virtual std::set<PXTModel*> models() = 0;
    virtual PXTShadeMode* shadeMode(std::int32_t method) = 0;
    // OPEN, PAUSED or DOWN after a look at the device; otherwise the state unchanged.
    virtual std::int32_t updateState() = 0;
};
