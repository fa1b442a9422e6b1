#pragma once
// Small enumerations that several framework units share; kept here so that
// the general functions and the field descriptors can both use them.

// The class of a field, as the framework treats its values.
enum GFieldSemType {
    gfseString,
    gfseNumeric,
    gfseDate,
    gfseMemo,
    gfseBoolean,
    gfseOle,
    gfseBinary,
};

// What the help key offers for a field.
enum GHLPType {
    hlptNo,
    hlptFieldText,
    hlptConText,
    hlptTable,
    hlptList,
    hlptFile,
    hlptColor,
};

// Where a data grid starts counting its columns.
enum GDGBeginColParams {
    dgcFromBegin,
    dgcAfterFixed,
};
