/*
 * Shared work of the composer pages: it converts ticks to a mask and back, passes the preview to
 * the decoder or clipboard, and runs one open, send, read and close exchange with the terminal.
 */
#include "pages/composer_form.h"

#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "vcl/checklst.h"
#include "vcl/clipbrd.h"
#include "vcl/stdctrls.h"

uint32_t CheckedMask(const TCheckListBox& list)
{
    // The count is capped at 32 because shifting a 32-bit value by 32 or more is undefined.
    uint32_t mask = 0;
    const int count = std::min(list.count(), 32);
    for (int i = 0; i < count; ++i)
        if (list.Checked(i))
            mask |= uint32_t(1) << i;
    return mask;
}

void SetCheckedMask(TCheckListBox& list, uint32_t mask)
{
    const int count = std::min(list.count(), 32);
    for (int i = 0; i < count; ++i)
        list.SetChecked(i, (mask >> i) & 1);
}

void DecodePreview(TGpsConfForm& form, const TEdit& preview)
{
    form.ApplyConfigText(ToAnsi(preview.Text()));
}

void CopyPreview(TEdit& preview)
{
    preview.selectAll();
    Clipboard()->SetAsText(preview.Text());
}

bool AskCurrentTerminal(TGpsConfForm& form, const char* command, uint32_t size, std::string& answer)
{
    answer.clear();
    if (!form.OpenCurrentDevice())
        return false;
    form.SendTextCommand(command);
    // The extra zero byte ends the string even when the answer fills all size bytes.
    std::string buffer(size_t(size) + 1, '\0');
    form.ReadAnswer(0, buffer.data(), size);
    answer = buffer.c_str();
    form.CloseDevice(form.FCurrentDevice);
    return true;
}

template <class T>
T* Numbered(const TGpsConfForm& form, const char* prefix, int n)
{
    return form.FindControl<T>(QLatin1String(prefix) + QString::number(n));
}

// The template body is visible only here, so another control type needs its own line to link.
template TEdit* Numbered<TEdit>(const TGpsConfForm&, const char*, int);
template TCheckListBox* Numbered<TCheckListBox>(const TGpsConfForm&, const char*, int);
