#pragma once

class TdmJ;

// What the asset reports read of the running program: the asset module of the open company.
struct TAssetReportsContext
{
    TdmJ *Assets = nullptr; // null: the company has no asset module
};

// The asset module of the context; without one the report stops with the Czech error.
TdmJ &CheckedAssets(const TAssetReportsContext &context);
