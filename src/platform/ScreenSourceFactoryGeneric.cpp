/*
 * Supplies the Qt-based screen source, owned by the caller.
 */
#include "platform/QtScreenSource.h"
#include "platform/ScreenSourceFactory.h"

std::unique_ptr<ScreenSource> createScreenSource() {
    return std::make_unique<QtScreenSource>();
}
