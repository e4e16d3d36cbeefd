// The exports of the Fieldcheck module: full-name and telephone checks,
// upper-casing and the range test, over Windows-1251 texts.
#include "varnel_abi.h"

#include "Checks.h"
#include "Cp1251.h"

#include <dlfcn.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using namespace fieldcheck;

const char kDefaultListName[] = "Namestore.lst";

// A text from the boundary; NULL or a negative length is an empty text.
std::string_view view(const char *data, int32_t length)
{
    if (!data || length <= 0)
        return {};
    return {data, static_cast<std::size_t>(length)};
}

// The folder this module was loaded from, fixed when it is loaded (the
// working folder cannot have changed yet if the loader was given a
// relative path). Plain storage: nothing to destroy at unload.
char g_moduleDir[PATH_MAX + 1];

__attribute__((constructor)) void findModuleDir()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&findModuleDir), &info) || !info.dli_fname)
        return;
    char resolved[PATH_MAX];
    const char *path = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        return;
    const std::size_t length = static_cast<std::size_t>(slash - path);
    if (length > PATH_MAX)
        return;
    std::memcpy(g_moduleDir, path, length);
    g_moduleDir[length] = '\0';
    if (length == 0) // the module lies in "/"
        std::strcpy(g_moduleDir, "/");
}

// The list beside the module, read once per load of the module. Only the
// file-name part of listName counts: the list is always taken from the
// module's own folder, never from the working folder or elsewhere.
const Namestore &namestore(std::string_view listName)
{
    const std::size_t cut = listName.find_last_of("/\\");
    if (cut != std::string_view::npos)
        listName.remove_prefix(cut + 1);
    if (listName.empty() || listName == "." || listName == ".." || listName.find('\0') != std::string_view::npos)
        listName = kDefaultListName;

    static std::mutex mutex;
    static std::map<std::string, Namestore, std::less<>> lists;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = lists.find(listName);
    if (found != lists.end())
        return found->second;
    Namestore store;
    if (g_moduleDir[0] != '\0') {
        std::string path = g_moduleDir;
        if (path.back() != '/')
            path += '/';
        store = Namestore::read(path + toUtf8(listName));
    }
    return lists.emplace(std::string(listName), std::move(store)).first->second;
}

VarnelText newText(std::string_view bytes)
{
    VarnelText text{nullptr, 0};
    char *data = static_cast<char *>(std::malloc(bytes.size() + 1));
    if (!data)
        return text;
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    data[bytes.size()] = '\0';
    text.data = data;
    text.length = static_cast<int32_t>(bytes.size());
    return text;
}

} // namespace

extern "C" {

VARNEL_EXPORT uint8_t CorrectTelephoneNumber(const char *tel, int32_t telLength)
{
    return isAcceptablePhone(view(tel, telLength)) ? 1 : 0;
}

VARNEL_EXPORT uint8_t CorrectFIOString(const char *fio, int32_t fioLength,
                                       const char *listName, int32_t listNameLength)
{
    const std::string_view name = view(fio, fioLength);
    // Most names hold a letter; only the others are looked up in the list.
    if (isAcceptedWithoutList(name))
        return 1;
    return isAcceptableName(name, namestore(view(listName, listNameLength))) ? 1 : 0;
}

VARNEL_EXPORT VarnelText UpString(const char *text, int32_t length, uint8_t flag)
{
    VarnelText result = newText(view(text, length));
    if (flag && result.data) {
        for (int32_t i = 0; i < result.length; ++i)
            result.data[i] = static_cast<char>(upperOf(static_cast<unsigned char>(result.data[i])));
    }
    return result;
}

VARNEL_EXPORT uint8_t CompareStrings(const char *text, int32_t length,
                                     const char *from, int32_t fromLength,
                                     const char *to, int32_t toLength)
{
    return inRange(view(text, length), view(from, fromLength), view(to, toLength)) ? 1 : 0;
}

VARNEL_EXPORT void FreeText(VarnelText text)
{
    std::free(text.data);
}

} // extern "C"

// The boundary header names each export's type; keep the definitions in step.
static_assert(std::is_same_v<decltype(&CorrectTelephoneNumber), CorrectTelephoneNumberFn>);
static_assert(std::is_same_v<decltype(&CorrectFIOString), CorrectFIOStringFn>);
static_assert(std::is_same_v<decltype(&UpString), UpStringFn>);
static_assert(std::is_same_v<decltype(&CompareStrings), CompareStringsFn>);
static_assert(std::is_same_v<decltype(&FreeText), FreeTextFn>);
