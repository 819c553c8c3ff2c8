// The modeless dialog that the engine shows while it starts: the setup's title, its picture and a line saying that
// Setup is getting ready, placed a little below the middle of the window behind it. The engine's start-up makes it,
// pumps the pending messages once it shows and deletes it when the start-up ends. The dialog owns its picture.
#pragma once

#include "gui/framework/window.h"

#include <memory>

class KVImage;

class KVStartupDialog : public KVDialog {
public:
    // The value is kept for the dialog's owner; the start-up passes it on without reading it.
    KVStartupDialog(KVCommandTarget* parent, int value);
    ~KVStartupDialog() override;

    int OnInitDialog() override;

private:
    int m_value;
    std::unique_ptr<KVImage> m_picture;
};
