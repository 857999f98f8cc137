/*
 * Puts a log and scripted results in front of the shared matrix stack, which still does the
 * arithmetic. An override first calls scripted(), then passes the call on to the base class if the
 * answer is D3D_OK. D3DXCreateMatrixStack() is the way in and can itself be scripted to fail.
 */
#include "platform/d3dx8.h"

#include "platform/d3dx8stack.h"
#include "platform/fake/faked3d8log.h"

namespace fake
{
namespace
{
// The shared stack with scripted answers and a log.
class MatrixStack : public d3dx::MatrixStack
{
public:
    MatrixStack() : name(nameNew(this, "stack"))
    {
        ++d3d8().live.matrixStacks;
    }

    ULONG Release() override
    {
        // Copied first, because the base Release() may delete this object and its name with it.
        const std::string logName = name;
        ULONG left = d3dx::MatrixStack::Release(); // the last one deletes this
        // Replaces the answer of the final release alone; the object is gone by then whatever
        // number is reported.
        if (left == 0 && d3d8().stackReleaseAnswer)
            left = *d3d8().stackReleaseAnswer;
        logCall(logName + ".Release() -> " + std::to_string(left));
        return left;
    }

    HRESULT Pop() override
    {
        // On any result but D3D_OK the base is not called, so the stack keeps its depth and
        // matrices.
        return scripted("Pop", "") == D3D_OK ? d3dx::MatrixStack::Pop() : lastResult;
    }

    HRESULT Push() override
    {
        return scripted("Push", "") == D3D_OK ? d3dx::MatrixStack::Push() : lastResult;
    }

    HRESULT LoadIdentity() override
    {
        return scripted("LoadIdentity", "") == D3D_OK ? d3dx::MatrixStack::LoadIdentity() : lastResult;
    }

    HRESULT MultMatrix(const D3DMATRIX* pM) override
    {
        return scripted("MultMatrix", pM ? floats(&pM->_11, 16) : "null") == D3D_OK
                   ? d3dx::MatrixStack::MultMatrix(pM)
                   : lastResult;
    }

private:
    ~MatrixStack() override
    {
        --d3d8().live.matrixStacks;
    }

    HRESULT scripted(const std::string& method, const std::string& arguments)
    {
        logCall(name + "." + method + "(" + arguments + ")");
        lastResult = scriptedResult(method);
        return lastResult;
    }

    std::string name;
    // Carries the answer from scripted() to the other branch of the caller's conditional, so the
    // script is consumed once per call.
    HRESULT lastResult = D3D_OK;
};
} // namespace
} // namespace fake

HRESULT D3DXCreateMatrixStack(DWORD Flags, ID3DXMatrixStack** ppStack)
{
    const std::string line = "D3DXCreateMatrixStack(" + std::to_string(Flags) + ")";
    if (ppStack == nullptr)
    {
        // A null target returns before the script is asked, so a queued result stays for the next
        // call.
        fake::logCall(line);
        return D3DERR_INVALIDCALL;
    }
    const HRESULT result = fake::scriptedResult("D3DXCreateMatrixStack");
    *ppStack = result == D3D_OK ? new fake::MatrixStack : nullptr;
    // Logged after creation because the constructor assigns the name; a failed creation is logged
    // with "null".
    fake::logCall(line + " -> " + fake::nameOf(*ppStack));
    return result;
}
