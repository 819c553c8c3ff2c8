// The progress window of install and removal runs: one line saying what is being done, a bar and a Cancel button.
// There is at most one per process, registered while a run works; every action asks it whether the user cancelled
// before it runs. It also decides when the next queued billboard goes up on the background window: only as the bar
// moves, never on a timer. Every operation is safe while it has no window. The queue owns its billboards until one
// is shown; the background window owns the image from then on.
//
// Painting the line and the bar costs more than copying a small file, so each is painted at most every
// kRepaintMilliseconds: a change that comes sooner waits for the next change, the next test for a cancel or a
// timer, whichever comes first, and the window always ends on the latest text and position.
#pragma once

#include "foundation/core/containers/array.h"
#include "gui/framework/window.h"

#include <cstdint>

class CImageList;
class KVProgressBar;
class KVPushButton;
class KVStaticText;

enum KVBillboardMode : std::int32_t { kBillboardLeft = 0, kBillboardCentred = 1, kBillboardRight = 2 };

class KVBillboard : public KVFirst {
public:
    KVBillboard(CImageList* image, std::int32_t mode) : m_image(image), m_mode(mode) {}
    ~KVBillboard() override;

    // Hands the image over; the entry no longer owns it.
    CImageList* TakeImage();
    std::int32_t GetMode() const { return m_mode; }

private:
    CImageList* m_image;
    std::int32_t m_mode;
};

class KVProgressDialog : public KVDialog {
public:
    // The end code that the No answer to the cancel question sets.
    static constexpr int kCancelledCode = 1;
    static constexpr std::uint32_t kNoStep = 0xFFFFFFFF;
    // The least number of seconds between two billboards.
    static constexpr std::uint32_t kBillboardSeconds = 10;
    static constexpr unsigned kRepaintMilliseconds = 50;
    // A change of text or position lets the thread's messages through only when this long has passed since they
    // last were; a click in between is handled by the next test for a cancel.
    static constexpr unsigned kPumpMilliseconds = 10;

    // Marks in the setup context that a progress window is meant to be visible.
    explicit KVProgressDialog(unsigned range = 0);
    // Clears the background window's billboard; billboards still queued go unshown.
    ~KVProgressDialog() override;

    // Pumps the thread's pending messages first, so that every caller keeps the window responsive.
    virtual bool IsCancelled();
    // No effect once cancelled; a position beyond the range is the range.
    virtual void SetPosition(unsigned position);
    // The position stays as it is until the next SetPosition.
    virtual void SetRange(unsigned range);
    virtual void Step(unsigned count) { SetPosition(m_position + count); }
    virtual unsigned GetRange() const { return m_range; }
    virtual unsigned GetPosition() const { return m_position; }
    // No effect once cancelled.
    void SetText(const KVString& text) override;
    virtual void EnableCancel(bool enable);
    // Takes the image list.
    virtual void AddBillboard(CImageList* image, std::int32_t mode);
    // Centres the window over the main window's bottom edge and shows it.
    virtual void Place();

    // Paints the text and the position that wait, at once.
    void Repaint();

    void EnableButton(int enable) { EnableCancel(enable != 0); }
    // What the No answer to the cancel question does.
    void Cancel();

    // A dialog owned by the application's main window, the background window, so that it stays in front of it.
    CWnd* MakeWnd() override;
    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;

    // What the billboard rule reads of the clock: seconds since midnight, UTC. Tests set their own.
    using Clock = std::uint32_t (*)();
    static void SetClock(Clock clock);
    std::uint32_t GetSwitchStep() const { return m_switchStep; }
    std::int32_t GetQueuedBillboards() const { return m_billboards.GetSize(); }

private:
    void ShowNextBillboard();
    // Whether a control last painted at that tick may be painted again now.
    static bool MayPaint(bool painted, std::uint32_t lastPaint);
    // Makes sure that what waits is painted even when no further change comes.
    void RepaintLater();
    // IsCancelled, without letting the messages through again when that has just been done.
    bool CancelledBeforeChange();

    unsigned m_range;
    unsigned m_position = 0;
    KVStaticText* m_text = nullptr;
    KVProgressBar* m_bar = nullptr;
    KVPushButton* m_cancel = nullptr;
    KVArrayLPKVFirst m_billboards;
    std::uint32_t m_lastSwitchTime = 0;
    unsigned m_lastSwitchPosition = 0;
    std::uint32_t m_switchStep = kNoStep;
    bool m_cancelled = false;
    KVString m_waitingText;
    bool m_textWaits = false;
    bool m_positionWaits = false;
    bool m_textPainted = false;
    bool m_positionPainted = false;
    std::uint32_t m_lastTextPaint = 0;
    std::uint32_t m_lastPositionPaint = 0;
    bool m_timerSet = false;
    bool m_pumped = false;
    std::uint32_t m_lastPump = 0;
};

KVProgressDialog* Get_ProgressWindow();
void Set_ProgressWindow(KVProgressDialog* window);

// Paints what the progress window has waiting, before something else is shown over it.
void RepaintProgressWindow();
// Hides the progress window when there is one; true when it did.
bool HideProgressWindow();
// Shows the progress window again and makes it active, when there is one and it is meant to be visible.
void RestoreProgressWindow();
// Lets the thread handle every message that is waiting; 0 when the application is quitting.
int PumpPendingMessages();
