#include "platform/ui/FontPreload.h"

#include <fontconfig/fontconfig.h>

FontPreload::FontPreload()
{
    Wait();
    Loading() = std::thread([] { FcInit(); });
}

FontPreload::~FontPreload()
{
    Wait();
}

void FontPreload::Wait()
{
    if (Loading().joinable())
        Loading().join();
}

std::thread& FontPreload::Loading()
{
    static std::thread loading;
    return loading;
}
