/*
 * Registers the utility classes under their names and describes the methods each one offers. The
 * registrations are namespace-scope constants, while each classInfo builds its description at its
 * first call and returns that same object afterwards. A description ties a method's name to a
 * member pointer and to its parameter names.
 */
#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"
#include "orvane/cccheck.hpp"
#include "orvane/decrypt.hpp"
#include "orvane/dllinfo.hpp"
#include "orvane/encoder.hpp"
#include "orvane/iniprefs.hpp"
#include "orvane/oledb.hpp"
#include "orvane/ordernumber.hpp"

namespace orvane {
namespace {

// These constants are constructed during static initialization, in the order written here, so no
// function has to be called to register the classes. Each name matches the one its classInfo gives
// to ClassBuilder; change the two together.
const frame::RegisterClass<cccheck> cccheckRegistration("cccheck");
const frame::RegisterClass<Encoder> encoderRegistration("Encoder");
const frame::RegisterClass<decrypt> decryptRegistration("decrypt");
const frame::RegisterClass<OleDB> oleDbRegistration("OleDB");
const frame::RegisterClass<InIPrefs> iniPrefsRegistration("InIPrefs");
const frame::RegisterClass<dllInfo> dllInfoRegistration("dllInfo");
const frame::RegisterClass<orderNumber> orderNumberRegistration("orderNumber");

}  // namespace

const ClassInfo& cccheck::classInfo() const {
  static const ClassInfo info =
      frame::ClassBuilder<cccheck>("cccheck")
          .method("fCheckCC", &cccheck::fCheckCC, {"ccnumber", "cctype", "Exp_Month", "Exp_Year"})
          .build();
  return info;
}

const ClassInfo& Encoder::classInfo() const {
  // A function-local static is initialized once, even when several threads make the first call
  // together, and lives until the program ends, so the returned reference stays valid. The
  // temporary builder is gone once build() has supplied the value.
  static const ClassInfo info =
      frame::ClassBuilder<Encoder>("Encoder")
          .method("fGetKeyMod", &Encoder::fGetKeyMod, {"position", "key"})
          .method("fMakeHex", &Encoder::fMakeHex, {"str", "sKey"})
          .method("fMakeStr", &Encoder::fMakeStr, {"str", "sKey"})
          .method("fSplitInfo", &Encoder::fSplitInfo, {"str"})
          .method("fZipInfo", &Encoder::fZipInfo, {"str"})
          .method("fEncrypt", &Encoder::fEncrypt, {"str", "sKey"})
          .method("fDecrypt", &Encoder::fDecrypt, {"str", "sKey"})
          .build();
  return info;
}

const ClassInfo& decrypt::classInfo() const {
  // Both methods name their parameter sCrypt, though fEncryptString takes the plain text and
  // fDecryptString the enciphered one.
  static const ClassInfo info = frame::ClassBuilder<decrypt>("decrypt")
                                    .method("fEncryptString", &decrypt::fEncryptString, {"sCrypt"})
                                    .method("fDecryptString", &decrypt::fDecryptString, {"sCrypt"})
                                    .build();
  return info;
}

const ClassInfo& OleDB::classInfo() const {
  static const ClassInfo info =
      frame::ClassBuilder<OleDB>("OleDB")
          .method("fAssembleString", &OleDB::fAssembleString,
                  {"sServerName", "sUserID", "sPassword", "sDatabase", "bEncrypt"})
          .build();
  return info;
}

const ClassInfo& InIPrefs::classInfo() const {
  // The parameter names follow the order of the arguments, and the methods differ in it: inifile
  // comes fourth when saving or getting an item, third when deleting an item and second when
  // deleting a section.
  static const ClassInfo info =
      frame::ClassBuilder<InIPrefs>("InIPrefs")
          .method("ProfileSaveItem", &InIPrefs::ProfileSaveItem,
                  {"lpSectionName", "lpKeyName", "lpValue", "inifile"})
          .method("ProfileGetItem", &InIPrefs::ProfileGetItem,
                  {"lpSectionName", "lpKeyName", "defaultValue", "inifile"})
          .method("ProfileDeleteItem", &InIPrefs::ProfileDeleteItem,
                  {"lpSectionName", "lpKeyName", "inifile"})
          .method("ProfileDeleteSection", &InIPrefs::ProfileDeleteSection,
                  {"lpSectionName", "inifile"})
          .build();
  return info;
}

const ClassInfo& dllInfo::classInfo() const {
  // The method names are plain strings beside the member pointers, so renaming a C++ method leaves
  // the described name as it was.
  static const ClassInfo info = frame::ClassBuilder<dllInfo>("dllInfo")
                                    .method("DllPath", &dllInfo::DllPath, {"sObject"})
                                    .method("VersionInfo", &dllInfo::VersionInfo, {"sObject"})
                                    .build();
  return info;
}

const ClassInfo& orderNumber::classInfo() const {
  // The empty list states that GetOrderId takes no parameters.
  static const ClassInfo info = frame::ClassBuilder<orderNumber>("orderNumber")
                                    .method("GetOrderId", &orderNumber::GetOrderId, {})
                                    .build();
  return info;
}

}  // namespace orvane
