#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace platform {

namespace {

// The service in use until a program installs one. A shared library that carries its own copy
// of this layer (the conversion library) gets it too: message boxes when a widget application
// runs, otherwise the message on standard error and the default answer, so a run without a
// screen never waits for a person. NORVANE_MESSAGE_SERVICE=record only records (test runs);
// NORVANE_MESSAGE_SERVICE=stderr writes to standard error even on a screen (batch runs).
class DefaultMessageService : public MessageService {
public:
    MessageAnswer show(const Message& message) override
    {
        const QString mode = qEnvironmentVariable("NORVANE_MESSAGE_SERVICE");
        if (mode == QLatin1String("record"))
            return recorder_.show(message);
        if (mode != QLatin1String("stderr") &&
            qobject_cast<QApplication*>(QCoreApplication::instance()) &&
            QGuiApplication::platformName() != QLatin1String("offscreen"))
            return QtMessageService().show(message);
        const QByteArray text = (message.caption.isEmpty() ? message.text
                                                           : message.caption + QStringLiteral(": ") + message.text)
                                    .toLocal8Bit();
        std::fprintf(stderr, "%s\n", text.constData());
        return defaultAnswer(message.buttons);
    }

private:
    MessageRecorder recorder_;
};

std::shared_ptr<MessageService>& installed()
{
    static std::shared_ptr<MessageService> service = std::make_shared<DefaultMessageService>();
    return service;
}
}  // namespace

MessageService& messages() { return *installed(); }

std::shared_ptr<MessageService> installMessageService(std::shared_ptr<MessageService> service)
{
    if (!service)
        service = std::make_shared<DefaultMessageService>();
    auto previous = installed();
    installed() = std::move(service);
    return previous;
}

MessageAnswer showMessage(const QString& text, const QString& caption, MessageIcon icon,
                          MessageButtons buttons)
{
    return messages().show(Message{text, caption, icon, buttons});
}

MessageAnswer defaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    case MessageButtons::RetryCancel:
        return MessageAnswer::Retry;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        break;
    }
    return MessageAnswer::Ok;
}

MessageAnswer MessageRecorder::show(const Message& message)
{
    shown_.push_back(message);
    if (script_.empty())
        return defaultAnswer(message.buttons);
    MessageAnswer answer = script_.front();
    script_.pop_front();
    return answer;
}

void MessageRecorder::scriptAnswers(std::initializer_list<MessageAnswer> answers)
{
    script_.insert(script_.end(), answers.begin(), answers.end());
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const Message& m : shown_)
        list << m.text;
    return list;
}

void MessageRecorder::clear()
{
    shown_.clear();
    script_.clear();
}

MessageAnswer QtMessageService::show(const Message& message)
{
    QMessageBox box;
    box.setText(message.text);
    box.setWindowTitle(message.caption);
    switch (message.icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: break;
    }
    switch (message.buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MessageButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Retry: return MessageAnswer::Retry;
    default: return MessageAnswer::Ok;
    }
}

}  // namespace platform
