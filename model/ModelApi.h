#pragma once
// Marks the classes that DataModel.dll exports.
#ifdef DataModel_EXPORTS
#define DATAMODEL_API __declspec(dllexport)
#else
#define DATAMODEL_API __declspec(dllimport)
#endif
