/*
 * Implements the graphics library's interfaces in memory, without a device, so that tests can see
 * what a caller did. Library creates resources under numbered names, keeps them in one set per
 * kind and logs creation, change brackets, drawing and destruction; streams and transforms write
 * to the same log. Vertex data, images and transform values stay in the objects to be read back.
 * The library records itself as a user of what it creates and a model does so on its five parts,
 * so a model has to go before its parts.
 */
#include "tests/graphics/recordinglibrary.h"

#include "foundation/dbgexception.h"

#include <utility>

namespace recording
{
namespace
{
// Copies from range.first() in source to first in target: first 4 with PXTRange(0, 4) fills
// elements 4 to 7. The target never grows; at() throws std::out_of_range when either side is too
// short, with earlier elements already written.
template <class Element>
void copyInto(std::vector<Element>& target, std::int32_t first, const PXTRange& range, const std::vector<Element>& source)
{
    for (std::int32_t k = 0; k < range.count(); ++k)
        target.at(static_cast<std::size_t>(first + k)) = source.at(static_cast<std::size_t>(range.first() + k));
}

// The result starts at element 0 whatever range.first() is, and out's old size and contents do not
// matter.
template <class Element>
void copyOut(const std::vector<Element>& source, const PXTRange& range, std::vector<Element>& out)
{
    out.resize(static_cast<std::size_t>(range.count()));
    for (std::int32_t k = 0; k < range.count(); ++k)
        out[static_cast<std::size_t>(k)] = source.at(static_cast<std::size_t>(range.first() + k));
}
} // namespace

// The arrays get their size here and the setters only overwrite elements. An index count of 0 or
// less gives a stream without indices.
Stream::Stream(Log& log, std::string name, std::int32_t format, std::int32_t vertexCount, std::int32_t indexCount)
    : name(std::move(name)), positionData(static_cast<std::size_t>(vertexCount)),
      colorData(static_cast<std::size_t>(vertexCount), PXTColor(0u)), addressData(static_cast<std::size_t>(vertexCount)),
      indexData(static_cast<std::size_t>(indexCount > 0 ? indexCount : 0)), mLog(log), mFormat(format)
{
}

void Stream::setAddresses(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& addresses)
{
    // The check stands before the log line, so a refused call leaves no trace in the log.
    if (PXTStream::COLOR_VERTEX_FORMAT == mFormat)
        DBG_ERROR("Vertex format has no adresses.");
    mLog.push_back("setAddresses " + name);
    copyInto(addressData, first, range, addresses);
}

void Stream::setColors(std::int32_t first, const PXTRange& range, const std::vector<PXTColor>& colors)
{
    mLog.push_back("setColors " + name);
    copyInto(colorData, first, range, colors);
}

void Stream::setIndices(std::int32_t first, const PXTRange& range, const std::vector<std::int32_t>& indices)
{
    if (!isIndexed())
        DBG_ERROR("Vertex format has no indices.");
    mLog.push_back("setIndices " + name);
    copyInto(indexData, first, range, indices);
}

void Stream::setPositions(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& positions)
{
    mLog.push_back("setPositions " + name);
    copyInto(positionData, first, range, positions);
}

void Stream::addresses(const PXTRange& range, std::vector<PXTVector>& out) const
{
    if (PXTStream::COLOR_VERTEX_FORMAT == mFormat)
        DBG_ERROR("Vertex format has no adresses.");
    copyOut(addressData, range, out);
}

void Stream::colors(const PXTRange& range, std::vector<PXTColor>& out) const
{
    copyOut(colorData, range, out);
}

std::int32_t Stream::indexCount() const
{
    return static_cast<std::int32_t>(indexData.size());
}

void Stream::indices(const PXTRange& range, std::vector<std::int32_t>& out) const
{
    if (!isIndexed())
        DBG_ERROR("Vertex format has no indices.");
    copyOut(indexData, range, out);
}

// Decided by the size alone, so a stream made with 0 indices refuses setIndices() and indices()
// even for an empty range.
bool Stream::isIndexed() const
{
    return !indexData.empty();
}

void Stream::positions(const PXTRange& range, std::vector<PXTVector>& out) const
{
    copyOut(positionData, range, out);
}

void Stream::render(const PXTRange& range)
{
    mLog.push_back("render " + name + " " + std::to_string(range.first()) + " " + std::to_string(range.count()));
}

std::int32_t Stream::vertexCount() const
{
    return static_cast<std::int32_t>(positionData.size());
}

std::int32_t Stream::vertexFormat() const
{
    return mFormat;
}

Texture::Texture(std::string name, const PXTImage& image) : name(std::move(name)), mImage(image)
{
}

void Texture::setImage(const PXTImage& image)
{
    // A new image is accepted only between beginChange and endChange. The texture itself writes no
    // log line, so the log shows only that bracket.
    DBG_ASSERT(isChanging());
    mImage = image;
}

PXTVector Texture::address(std::int32_t column, std::int32_t row) const
{
    return PXTVector(columnAddress(column), rowAddress(row));
}

const PXTImage& Texture::image() const
{
    return mImage;
}

// Points at the middle of the pixel: column 16 of 256 gives 16.5 / 256. The image must have at
// least one column for the result to be finite.
float Texture::columnAddress(std::int32_t column) const
{
    return (static_cast<float>(column) + 0.5f) / static_cast<float>(mImage.columnCount());
}

float Texture::rowAddress(std::int32_t row) const
{
    return (static_cast<float>(row) + 0.5f) / static_cast<float>(mImage.rowCount());
}

Transform::Transform(Log& log, std::string name) : name(std::move(name)), mLog(log)
{
}

void Transform::makeIdentity()
{
    mLog.push_back("makeIdentity " + name);
    kind = Kind::IDENTITY;
}

// Leaves vector as it was. Scaling and translation share that field and leave angle alone, so read
// kind first to know which value counts.
void Transform::makeRotation(float newAngle)
{
    mLog.push_back("makeRotation " + name);
    kind = Kind::ROTATION;
    angle = newAngle;
}

void Transform::makeScaling(const PXTVector& newVector)
{
    mLog.push_back("makeScaling " + name);
    kind = Kind::SCALING;
    vector = newVector;
}

void Transform::makeTranslation(const PXTVector& newVector)
{
    mLog.push_back("makeTranslation " + name);
    kind = Kind::TRANSLATION;
    vector = newVector;
}

Space::Space(std::string name, float left, float right, float bottom, float top)
    : name(std::move(name)), mLeft(left), mRight(right), mBottom(bottom), mTop(top)
{
}

void Space::setBounds(float left, float right, float bottom, float top)
{
    mLeft = left;
    mRight = right;
    mBottom = bottom;
    mTop = top;
}

PXTVector Space::mapPoint(const PXTVector&) const
{
    DBG_ERROR("Not implemented.");
}

// Registers the model on all five parts, so none of the pointers may be null and each part must
// outlive the model, whose destructor takes the records off again.
Model::Model(std::string name, PXTStream* stream, const PXTRange& range, PXTPrimitiveType* primitiveType,
             PXTShadeMode* shadeMode, PXTBlender* blender, PXTTexture* texture)
    : name(std::move(name)), mStream(stream), mRange(range), mPrimitiveType(primitiveType), mShadeMode(shadeMode),
      mBlender(blender), mTexture(texture)
{
    mStream->addUser(this);
    mPrimitiveType->addUser(this);
    mShadeMode->addUser(this);
    mBlender->addUser(this);
    mTexture->addUser(this);
}

Model::~Model() noexcept(false)
{
    mStream->removeUser(this);
    mPrimitiveType->removeUser(this);
    mShadeMode->removeUser(this);
    mBlender->removeUser(this);
    mTexture->removeUser(this);
}

// Hands out all five parts without comparing them with the current ones, and does not use the key.
void Model::bindChanged(const PXTKey*, PXTStream*& currentStream, PXTPrimitiveType*& currentPrimitiveType,
                        PXTShadeMode*& currentShadeMode, PXTBlender*& currentBlender, PXTTexture*& currentTexture)
{
    currentStream = mStream;
    currentPrimitiveType = mPrimitiveType;
    currentShadeMode = mShadeMode;
    currentBlender = mBlender;
    currentTexture = mTexture;
}

namespace
{
// Moves the model's user record from the old part to the new one. part refers to the model's own
// pointer, so the assignment changes the model. Setting the same part again leaves the count as it
// was.
template <class Part>
void replacePart(PXTModel* model, Part*& part, Part* newPart)
{
    part->removeUser(model);
    part = newPart;
    part->addUser(model);
}
} // namespace

void Model::setBlender(PXTBlender* blender)
{
    replacePart(this, mBlender, blender);
}

void Model::setPrimitiveType(PXTPrimitiveType* primitiveType)
{
    replacePart(this, mPrimitiveType, primitiveType);
}

void Model::setRange(const PXTRange& range)
{
    mRange = range;
}

void Model::setShadeMode(PXTShadeMode* shadeMode)
{
    replacePart(this, mShadeMode, shadeMode);
}

void Model::setStream(PXTStream* stream)
{
    replacePart(this, mStream, stream);
}

void Model::setTexture(PXTTexture* texture)
{
    replacePart(this, mTexture, texture);
}

void Model::draw()
{
    mStream->render(mRange);
}

// Fills each table in the order of the method numbers, since the lookups use method - 1 as the
// index; the first method of each kind must therefore be 1. The null texture has a fixed name and
// uses up no number.
Library::Library() : mNullTexture("nullTexture", PXTImage())
{
    for (std::int32_t method = PXTPrimitiveType::POINT_LIST; method <= PXTPrimitiveType::TRIANGLE_FAN; ++method)
        mPrimitiveTypes.emplace_back(method);
    for (std::int32_t method = PXTShadeMode::FLAT_SHADING; method <= PXTShadeMode::GOURAUD_SHADING; ++method)
        mShadeModes.emplace_back(method);
    for (std::int32_t method = PXTBlender::NO_BLENDING; method <= PXTBlender::ADDITIVE_BLENDING; ++method)
        mBlenders.emplace_back(method);
}

// Deletes what is still alive, without the log lines and removeUser calls that destroy() makes.
Library::~Library() noexcept(false)
{
    // Models first: they hold records on the other resources.
    for (PXTModel* model : mModels)
        delete model;
    for (PXTStream* stream : mStreams)
        delete stream;
    for (PXTTexture* texture : mTextures)
        delete texture;
    for (PXTTransform* transform : mTransforms)
        delete transform;
    for (PXTSpace* space : mSpaces)
        delete space;
}

// One counter serves all kinds, so a texture, a stream and a model made in turn are texture1,
// stream2 and model3. Numbers are not reused after destroy, which lets the log tell an old stream
// from its replacement.
std::string Library::nextName(const char* kind)
{
    return kind + std::to_string(mNextNumber++);
}

// Logs before asking the resource, so a refused beginChange still shows in the log; endChange logs
// afterwards and shows only when it went through. The overloads for the other kinds keep this
// order.
void Library::beginChange(PXTModel* model)
{
    log.push_back("beginChange " + nameOf(model));
    model->beginChange(nullptr);
}

void Library::beginChange(PXTSpace* space)
{
    log.push_back("beginChange " + nameOf(space));
    space->beginChange(nullptr);
}

void Library::beginChange(PXTTransform* transform)
{
    log.push_back("beginChange " + nameOf(transform));
    transform->beginChange(nullptr);
}

void Library::beginChange(PXTTexture* texture)
{
    log.push_back("beginChange " + nameOf(texture));
    texture->beginChange(nullptr);
}

void Library::beginChange(PXTStream* stream)
{
    log.push_back("beginChange " + nameOf(stream));
    stream->beginChange(nullptr);
}

void Library::beginFrame(PXTSpace* space)
{
    log.push_back("beginFrame " + nameOf(space));
}

void Library::clear(const PXTColor&)
{
    log.push_back("clear");
}

namespace
{
// Common path of the destroy overloads. The name is read while the object exists, and the resource
// leaves the live set so that the library's destructor does not delete it again. For a resource
// not in the set erase gives 0, and the assertion fails before the delete.
template <class Resource>
void destroyResource(Library* library, Log& log, std::set<Resource*>& live, Resource* resource)
{
    log.push_back("destroy " + nameOf(resource));
    DBG_ASSERT(1 == live.erase(resource));
    resource->removeUser(library);
    delete resource;
}
} // namespace

void Library::destroy(PXTModel* model)
{
    destroyResource(this, log, mModels, model);
}

void Library::destroy(PXTSpace* space)
{
    destroyResource(this, log, mSpaces, space);
}

void Library::destroy(PXTTransform* transform)
{
    destroyResource(this, log, mTransforms, transform);
}

void Library::destroy(PXTTexture* texture)
{
    destroyResource(this, log, mTextures, texture);
}

void Library::destroy(PXTStream* stream)
{
    destroyResource(this, log, mStreams, stream);
}

void Library::close()
{
    log.push_back("close");
}

// Writes two lines: this one, then the render line from the stream that model->draw() reaches.
// drawnModels keeps the order, with one entry per call.
void Library::drawModel(PXTModel* model)
{
    log.push_back("drawModel " + nameOf(model));
    drawnModels.push_back(model);
    model->draw();
}

void Library::endChange(PXTModel* model)
{
    model->endChange(nullptr);
    log.push_back("endChange " + nameOf(model));
}

void Library::endChange(PXTSpace* space)
{
    space->endChange(nullptr);
    log.push_back("endChange " + nameOf(space));
}

void Library::endChange(PXTTransform* transform)
{
    transform->endChange(nullptr);
    log.push_back("endChange " + nameOf(transform));
}

void Library::endChange(PXTTexture* texture)
{
    texture->endChange(nullptr);
    log.push_back("endChange " + nameOf(texture));
}

void Library::endChange(PXTStream* stream)
{
    stream->endChange(nullptr);
    log.push_back("endChange " + nameOf(stream));
}

void Library::endFrame()
{
    log.push_back("endFrame");
}

void Library::open(PXTDevice*)
{
    log.push_back("open");
}

// The format is checked first, so a refused stream uses up no number. The log line holds format,
// vertex count and index count as passed in, for example "createStream stream2 2 8 12".
PXTStream* Library::createStream(std::int32_t vertexFormat, std::int32_t vertexCount, std::int32_t indexCount)
{
    if (PXTStream::COLOR_VERTEX_FORMAT != vertexFormat && PXTStream::TEXTURED_VERTEX_FORMAT != vertexFormat)
        DBG_ERROR("Unknown vertex format");
    Stream* stream = new Stream(log, nextName("stream"), vertexFormat, vertexCount, indexCount);
    log.push_back("createStream " + stream->name + " " + std::to_string(vertexFormat) + " " +
                  std::to_string(vertexCount) + " " + std::to_string(indexCount));
    stream->addUser(this);
    mStreams.insert(stream);
    // destroy does not reset this pointer, so take what you need from the last stream before
    // destroying it.
    mLastStream = stream;
    return stream;
}

PXTTexture* Library::createTexture(const PXTImage& image)
{
    Texture* texture = new Texture(nextName("texture"), image);
    log.push_back("createTexture " + texture->name);
    texture->addUser(this);
    mTextures.insert(texture);
    return texture;
}

PXTTransform* Library::createTransform()
{
    Transform* transform = new Transform(log, nextName("transform"));
    log.push_back("createTransform " + transform->name);
    transform->addUser(this);
    mTransforms.insert(transform);
    return transform;
}

PXTSpace* Library::createSpace(float left, float right, float bottom, float top)
{
    Space* space = new Space(nextName("space"), left, right, bottom, top);
    log.push_back("createSpace " + space->name);
    space->addUser(this);
    mSpaces.insert(space);
    return space;
}

// The constructor has already recorded the model on its parts; addUser here adds the library's own
// record on the model. The log names the stream but not the other parts.
PXTModel* Library::createModel(PXTStream* stream, const PXTRange& range, PXTPrimitiveType* primitiveType,
                               PXTShadeMode* shadeMode, PXTBlender* blender, PXTTexture* texture)
{
    Model* model = new Model(nextName("model"), stream, range, primitiveType, shadeMode, blender, texture);
    log.push_back("createModel " + model->name + " " + nameOf(stream));
    model->addUser(this);
    mModels.insert(model);
    mLastModel = model;
    return model;
}

void Library::popTransform()
{
    log.push_back("popTransform");
}

void Library::pushTransform(PXTTransform* transform)
{
    log.push_back("pushTransform " + nameOf(transform));
}

void Library::present()
{
    log.push_back("present");
}

// Returns the address of the table's own element, so equal methods give equal pointers and the
// caller must not delete the result. Method 1 is element 0. primitiveType() and shadeMode() work
// the same way.
PXTBlender* Library::blender(std::int32_t method)
{
    if (method < PXTBlender::NO_BLENDING || PXTBlender::ADDITIVE_BLENDING < method)
        DBG_ERROR("Unknown blending method.");
    return &mBlenders[static_cast<std::size_t>(method - 1)];
}

PXTDevice* Library::activeDevice()
{
    return nullptr;
}

PXTDevice* Library::device(std::int32_t)
{
    return nullptr;
}

std::int32_t Library::deviceCount()
{
    return 0;
}

PXTPrimitiveType* Library::primitiveType(std::int32_t method)
{
    if (method < PXTPrimitiveType::POINT_LIST || PXTPrimitiveType::TRIANGLE_FAN < method)
        DBG_ERROR("Unknown interpretation method.");
    return &mPrimitiveTypes[static_cast<std::size_t>(method - 1)];
}

PXTTexture* Library::nullTexture()
{
    return &mNullTexture;
}

PXTShadeMode* Library::shadeMode(std::int32_t method)
{
    if (method < PXTShadeMode::FLAT_SHADING || PXTShadeMode::GOURAUD_SHADING < method)
        DBG_ERROR("Unknown shading method");
    return &mShadeModes[static_cast<std::size_t>(method - 1)];
}

// Stays CLOSED even after open(), which like close() only writes a log line.
std::int32_t Library::updateState()
{
    return CLOSED;
}

// Tries the five concrete classes in turn. A null pointer or an object of another class gives "?",
// since dynamic_cast then yields null each time.
std::string nameOf(const PXTResource* resource)
{
    if (const auto* stream = dynamic_cast<const Stream*>(resource))
        return stream->name;
    if (const auto* texture = dynamic_cast<const Texture*>(resource))
        return texture->name;
    if (const auto* transform = dynamic_cast<const Transform*>(resource))
        return transform->name;
    if (const auto* space = dynamic_cast<const Space*>(resource))
        return space->name;
    if (const auto* model = dynamic_cast<const Model*>(resource))
        return model->name;
    return "?";
}
} // namespace recording
