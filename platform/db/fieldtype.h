#pragma once
// Field types of the database layer, in the order of the field-type table
// that the framework's FieldTypeName and FieldSemType use.

namespace platform::db {

enum class FieldType {
    Unknown,
    String,
    SmallInt,
    Integer,
    Word,
    Boolean,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Bytes,
    VarBytes,
    AutoInc,
    Blob,
    Memo,
    Graphic,
    FmtMemo,
    ParadoxOle,
    DBaseOle,
    TypedBinary,
    Cursor,
    FixedChar,
    WideString,
    LargeInt,
    ADT,
    Array,
    Reference,
    DataSet,
};

// A field that holds text.
inline bool isText(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::FixedChar ||
           type == FieldType::WideString;
}

}  // namespace platform::db
