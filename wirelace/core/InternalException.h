#pragma once

#include <exception>
#include <string>

namespace wirelace {

// Base of every recoverable failure the library throws. Thrown by value, caught by
// reference; the exports turn these into result codes and the last-error text. A program
// may also catch it as a std::exception, whose what() is the message in UTF-8.
class InternalException : public std::exception {
public:
    explicit InternalException(std::u16string message);
    InternalException(const InternalException& other) = default;
    InternalException& operator=(const InternalException& other) = default;
    ~InternalException() override;

    std::u16string getMessage() const { return mMessage; }
    const char* what() const noexcept override { return mUtf8.c_str(); }

private:
    std::u16string mMessage;
    std::string mUtf8;
};

// The subclasses carry nothing of their own: catch clauses tell them apart by class. Each
// defines its out-of-line destructor in one source file, which anchors its type information.
#define WIRELACE_DECLARE_EXCEPTION(Name)                                                                               \
    class Name : public InternalException {                                                                            \
    public:                                                                                                            \
        explicit Name(std::u16string message) : InternalException(std::move(message)) { }                              \
        Name(const Name& other) = default;                                                                             \
        Name& operator=(const Name& other) = default;                                                                  \
        ~Name() override;                                                                                              \
        static Name create(std::u16string message) { return Name(std::move(message)); }                                \
    }

WIRELACE_DECLARE_EXCEPTION(NetworkSocketException);
WIRELACE_DECLARE_EXCEPTION(CanNotOpenException);
WIRELACE_DECLARE_EXCEPTION(AlreadyClosedException);
WIRELACE_DECLARE_EXCEPTION(ClientGeneratedException);
WIRELACE_DECLARE_EXCEPTION(ConnectionLostException);
WIRELACE_DECLARE_EXCEPTION(TimeoutException);
WIRELACE_DECLARE_EXCEPTION(InvalidProtocolDataException);
WIRELACE_DECLARE_EXCEPTION(MemoryAllocationFailureException);
WIRELACE_DECLARE_EXCEPTION(ArrayBoundsExceededException);
WIRELACE_DECLARE_EXCEPTION(IOException);
WIRELACE_DECLARE_EXCEPTION(InvalidProtocolSpecificationException);
WIRELACE_DECLARE_EXCEPTION(InvalidTransportSpecificationException);
WIRELACE_DECLARE_EXCEPTION(NetworkStartupException);
WIRELACE_DECLARE_EXCEPTION(ListenerAcceptException);
WIRELACE_DECLARE_EXCEPTION(ConfigValueException);
WIRELACE_DECLARE_EXCEPTION(ConfigParseException);
WIRELACE_DECLARE_EXCEPTION(ConfigDuplicateValueException);

} // namespace wirelace
