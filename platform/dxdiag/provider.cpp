// The provider and container objects over the installed tree. Containers
// keep the tree alive, so a tree replaced while they are held stays valid.
#include <cstring>
#include <mutex>

#include "platform/dxdiag/dxdiag.h"
#include "platform/dxdiag/tree.h"

namespace platform::dxdiag {
namespace {

// createProvider and both install calls share this record, and each of them reads or writes it
// only while holding lock; while machine is true, root is ignored.
struct servedtree {
    std::mutex lock;
    bool machine = true;  // build the machine's tree on each creation
    std::shared_ptr<const Container> root;
};

servedtree& served() {
    static servedtree* tree = new servedtree;  // outlives static destruction
    return *tree;
}

// Copies a name with its terminator; fails when it does not fit.
HRESULT copyName(const std::u16string& name, char16_t* buffer, uint32_t chars) {
    if (buffer == nullptr) return E_POINTER;
    // chars counts char16_t including the terminator, so "DxDiag_Root" (11 characters) needs at
    // least 12; on failure the buffer is left untouched.
    if (name.size() + 1 > chars) return E_INSUFFICIENT_BUFFER;
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    return S_OK;
}

// Wraps one node of a tree; the shared_ptr to the whole tree keeps node's referent alive for as
// long as this object lives, even after its parent or provider is released.
class containerobject final : public com::refcounted<IDxDiagContainer> {
public:
    containerobject(std::shared_ptr<const Container> tree, const Container& node) : tree(std::move(tree)), node(node) {}

    HRESULT GetNumberOfChildContainers(uint32_t* count) override {
        if (count == nullptr) return E_POINTER;
        *count = static_cast<uint32_t>(node.children.size());
        return S_OK;
    }

    HRESULT EnumChildContainerNames(uint32_t index, char16_t* name, uint32_t chars) override {
        // The index is checked before the buffer, so an out-of-range index reports E_INVALIDARG
        // even when the buffer is null.
        if (index >= node.children.size()) return E_INVALIDARG;
        return copyName(node.children[index].name, name, chars);
    }

    HRESULT GetChildContainer(const char16_t* name, IDxDiagContainer** child) override {
        if (name == nullptr || child == nullptr) return E_POINTER;
        *child = nullptr;
        // When names repeat, the first matching child wins; the comparison stops at the request's
        // terminator.
        for (const Container& candidate : node.children) {
            if (candidate.name != name) continue;
            if (candidate.unreadable) return E_FAIL;
            *child = new containerobject(tree, candidate);
            return S_OK;
        }
        return E_INVALIDARG;
    }

    HRESULT GetNumberOfProps(uint32_t* count) override {
        if (count == nullptr) return E_POINTER;
        *count = static_cast<uint32_t>(node.properties.size());
        return S_OK;
    }

    HRESULT EnumPropNames(uint32_t index, char16_t* name, uint32_t chars) override {
        if (index >= node.properties.size()) return E_INVALIDARG;
        return copyName(node.properties[index].name, name, chars);
    }

    HRESULT GetProp(const char16_t* name, VARIANT* value) override {
        if (name == nullptr || value == nullptr) return E_POINTER;
        for (const Property& property : node.properties) {
            if (property.name != name) continue;
            if (property.unreadable) return E_FAIL;
            // VariantClear requires value to hold an initialised VARIANT and releases what it
            // held; on E_FAIL or E_INVALIDARG the caller's value is left as it was.
            VariantClear(value);
            value->vt = property.type;
            switch (property.type) {
                case VT_BSTR: value->bstrVal = property.nulltext ? nullptr : SysAllocString(property.text.c_str()); break;
                case VT_I4: value->lVal = static_cast<int32_t>(property.integer); break;
                case VT_UI4: value->ulVal = static_cast<uint32_t>(property.integer); break;
                case VT_BOOL: value->boolVal = property.integer ? VARIANT_TRUE : VARIANT_FALSE; break;
                case VT_R8: value->dblVal = property.real; break;
                // Any other type, such as VT_UI8, receives the whole 64-bit integer.
                default: value->ullVal = static_cast<uint64_t>(property.integer); break;
            }
            return S_OK;
        }
        return E_INVALIDARG;
    }

private:
    std::shared_ptr<const Container> tree;
    const Container& node;
};

class providerobject final : public com::refcounted<IDxDiagProvider> {
public:
    explicit providerobject(std::shared_ptr<const Container> tree) : tree(std::move(tree)) {}

    HRESULT Initialize(const DXDIAG_INIT_PARAMS* parameters) override {
        if (parameters == nullptr) return E_POINTER;
        // The size and the header version must both match exactly; calling again after a success
        // simply succeeds again.
        if (parameters->dwSize != sizeof(DXDIAG_INIT_PARAMS) ||
            parameters->dwDxDiagHeaderVersion != DXDIAG_DX9_SDK_VERSION)
            return E_INVALIDARG;
        initialised = true;
        return S_OK;
    }

    HRESULT GetRootContainer(IDxDiagContainer** root) override {
        if (root == nullptr) return E_POINTER;
        *root = nullptr;
        // Until Initialize has succeeded, no root is handed out and *root stays null.
        if (!initialised) return CO_E_NOTINITIALIZED;
        *root = new containerobject(tree, *tree);
        return S_OK;
    }

private:
    std::shared_ptr<const Container> tree;
    bool initialised = false;
};

}  // namespace

IUnknown* createProvider() {
    std::shared_ptr<const Container> tree;
    {
        servedtree& s = served();
        std::lock_guard guard(s.lock);
        // Only the flag and the pointer are read under the lock; the machine tree is built after
        // the lock is released, so slow reads of /proc and /sys do not hold up the install calls.
        tree = s.machine ? nullptr : s.root;
        // An installed null tree makes every creation fail with a null result.
        if (!s.machine && tree == nullptr) return nullptr;
    }
    if (tree == nullptr) tree = machineTree();
    IDxDiagProvider* provider = new providerobject(std::move(tree));
    return provider;
}

// Providers created earlier keep the tree they were given; only later createProvider calls see the
// new one.
void installTree(std::shared_ptr<const Container> root) {
    servedtree& s = served();
    std::lock_guard guard(s.lock);
    s.machine = false;
    s.root = std::move(root);
}

void installMachineTree() {
    servedtree& s = served();
    std::lock_guard guard(s.lock);
    s.machine = true;
    s.root = nullptr;
}

}  // namespace platform::dxdiag
