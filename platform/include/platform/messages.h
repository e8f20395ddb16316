#pragma once
// One message service for every message box of the program and the library.
// The GUI installs a Qt implementation; tests install a recorder with scripted answers.
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
// The buttons a box offers (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, ...).
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// What the user answered (IDOK, IDCANCEL, IDYES, IDNO, IDRETRY).
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

struct Message {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const Message& message) = 0;
};

// The installed service. Until a program installs one: message boxes when a widget application
// runs on a screen, otherwise the text on standard error with the default answer
// (NORVANE_MESSAGE_SERVICE=record: recorded only; =stderr: standard error also on a screen).
MessageService& messages();
// Installs a service (null: the default one); the previous one is returned so a caller can
// restore it.
std::shared_ptr<MessageService> installMessageService(std::shared_ptr<MessageService> service);

// Convenience: shows a box through the installed service.
MessageAnswer showMessage(const QString& text, const QString& caption = QString(),
                          MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok);

// The default answer of a box nobody answers: the first button (Ok / Yes / Retry).
MessageAnswer defaultAnswer(MessageButtons buttons);

// Records every message and answers from a script (then with the default answer).
class MessageRecorder : public MessageService {
public:
    MessageAnswer show(const Message& message) override;
    void scriptAnswers(std::initializer_list<MessageAnswer> answers);
    const std::vector<Message>& shown() const { return shown_; }
    QStringList texts() const;
    void clear();

private:
    std::vector<Message> shown_;
    std::deque<MessageAnswer> script_;
};

// QMessageBox-backed service for the GUI program and the library's dialogs.
class QtMessageService : public MessageService {
public:
    MessageAnswer show(const Message& message) override;
};

}  // namespace platform
