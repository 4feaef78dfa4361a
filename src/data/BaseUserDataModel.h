#pragma once
// Base of every stored record, and the byte codec every record type shares: a record type B
// names its class (B::CLASS_NAME) and converts to and from a value tree.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/RecordSchema.h"
#include "data/nrbf/NrbfWriter.h"

namespace Brackle::Quillory::Main {

class BaseUserDataModel {
public:
    virtual ~BaseUserDataModel() = default;
    // Finishes a freshly built default record.
    virtual void OnInit() = 0;

protected:
    friend bool operator==(const BaseUserDataModel&, const BaseUserDataModel&) = default;
};

template <class B>
std::vector<std::uint8_t> EncodeRecord(const B& record) {
    return Nrbf::Write(record.ToValue());
}

// Throws Nrbf::NrbfError for anything malformed or of another class. Members this build
// does not know are left out, their paths appended to `unknown` when it is given.
template <class B>
B DecodeRecord(std::span<const std::uint8_t> bytes, std::vector<std::string>* unknown = nullptr) {
    return B::FromValue(RecordSchema::ReadRecord(bytes, B::CLASS_NAME, unknown));
}

}  // namespace Brackle::Quillory::Main
