// ActionScript: the stack machine that runs DoAction blocks and the
// functions they define, and the root's variables.
//
// A block is read action by action: one code byte, and for codes of 0x80 and
// up a 16-bit length and that many bytes of data, all within the block.  A
// block ends at an End action, at its last byte, at an action it does not
// know, at a jump outside it, on stack underflow or overflow, or after
// 100,000 actions (functions called from it included); each of those but
// the first two logs one line.  Variables are the root's: "x" and "_root.x"
// name the same one; inside a function its parameters come first.
#include "flash/flash_local.h"

#include "platform/platform.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gameswf {

namespace {

// The values are fixed by the SWF format. Codes with the high bit set are followed by a length and
// data, though GetURL2 still takes its operands from the stack. execute tests that bit itself, so
// a new action needs an entry here and a case there.
enum ActionCode : U8
{
   ActionEnd = 0x00,
   ActionNextFrame = 0x04,
   ActionPrevFrame = 0x05,
   ActionPlay = 0x06,
   ActionStop = 0x07,
   ActionAdd = 0x0A,
   ActionSubtract = 0x0B,
   ActionMultiply = 0x0C,
   ActionDivide = 0x0D,
   ActionNot = 0x12,
   ActionPop = 0x17,
   ActionGetVariable = 0x1C,
   ActionSetVariable = 0x1D,
   ActionStringAdd = 0x21,
   ActionGetTime = 0x34,
   ActionCallFunction = 0x3D,
   ActionReturn = 0x3E,
   ActionAdd2 = 0x47,
   ActionLess2 = 0x48,
   ActionEquals2 = 0x49,
   ActionCallMethod = 0x52,
   ActionGotoFrame = 0x81,
   ActionGetURL = 0x83,
   ActionConstantPool = 0x88,
   ActionGoToLabel = 0x8C,
   ActionPush = 0x96,
   ActionJump = 0x99,
   ActionGetURL2 = 0x9A,
   ActionDefineFunction = 0x9B,
   ActionIf = 0x9D,
};

// Strips one leading prefix: "_root.score" gives "score", while "_root" alone and "_root2.x" come
// back unchanged. The size less one leaves out the terminating zero.
std::string rootName(const std::string& path)
{
   static const char kRoot[] = "_root.";
   if (path.compare(0, sizeof(kRoot) - 1, kRoot) == 0)
      return path.substr(sizeof(kRoot) - 1);
   return path;
}

} // namespace

// ---------------------------------------------------------------- values

std::string as_value::to_string(S32 version) const
{
   switch (m_type)
   {
   case UNDEFINED:
      // Version 7 and up spell the word out. Callers that want empty text for an unset variable
      // must test the type first, as get_variable does.
      return version >= 7 ? "undefined" : "";
   case NULLTYPE:
      return "null";
   case BOOLEAN:
      return m_number != 0 ? "true" : "false";
   case NUMBER:
      return number_to_string(m_number);
   case STRING:
      return m_string;
   case BUILTIN:
      return "[object Object]";
   }
   return std::string();
}

F64 as_value::to_number(S32 version) const
{
   switch (m_type)
   {
   case BOOLEAN:
   case NUMBER:
      return m_number;
   case STRING:
   {
      const char* text = m_string.c_str();
      char* end = nullptr;
      const F64 v = std::strtod(text, &end);
      // The whole text must be a number. "12" gives 12, but "12px" gives NaN from version 5 and 0
      // before it, not 12.
      if (end == text || *end != 0)
         return version >= 5 ? std::nan("") : 0;
      return v;
   }
   default:
      return version >= 7 ? std::nan("") : 0;
   }
}

bool as_value::to_bool(S32 version) const
{
   switch (m_type)
   {
   case BOOLEAN:
   case NUMBER:
      return m_number != 0 && !std::isnan(m_number);
   case STRING:
      // From version 7 the text's content does not matter, so "0" and "false" are true. Before
      // that, "true" and texts that read as a nonzero number are true: "2" is, "0" and "abc" are
      // not.
      if (version >= 7)
         return !m_string.empty();
      return m_string == "true" || (to_number(version) != 0 && !std::isnan(to_number(version)));
   case BUILTIN:
      return true;
   default:
      return false;
   }
}

// The order of the tests matters. Undefined and null equal each other and nothing else, so null ==
// 0 is false even in versions where null converts to 0. Two strings compare as text, so "1" and
// "1.0" differ, yet the string "1.0" equals the number 1. NaN equals nothing, itself included.
static bool looseEquals(const as_value& a, const as_value& b, S32 version)
{
   const bool aNone = a.m_type == as_value::UNDEFINED || a.m_type == as_value::NULLTYPE;
   const bool bNone = b.m_type == as_value::UNDEFINED || b.m_type == as_value::NULLTYPE;
   if (aNone || bNone)
      return aNone && bNone;
   if (a.m_type == as_value::STRING && b.m_type == as_value::STRING)
      return a.m_string == b.m_string;
   if (a.m_type == as_value::BUILTIN || b.m_type == as_value::BUILTIN)
      return a.m_type == b.m_type && a.m_string == b.m_string;
   return a.to_number(version) == b.to_number(version);
}

// ---------------------------------------------------------------- variables

as_value movie_root_impl::get_variable_value(const std::string& path,
                                             const std::map<std::string, as_value>* locals) const
{
   // Parameters are matched against the unstripped path. Inside a function with a parameter x, "x"
   // is therefore the parameter and "_root.x" the root's variable.
   if (locals)
   {
      auto it = locals->find(path);
      if (it != locals->end())
         return it->second;
   }
   const std::string name = rootName(path);
   // These four names are answered before the stored variables, so a value assigned to one of them
   // is not read back.
   if (name == "_xmouse")
      return as_value::number(m_mouse_x);
   if (name == "_ymouse")
      return as_value::number(m_mouse_y);
   if (name == "_currentframe")
      return as_value::number(m_movie->m_current_frame + 1);
   if (name == "_totalframes")
      return as_value::number(m_movie->m_def->get_frame_count());
   auto it = m_variables.find(name);
   if (it != m_variables.end())
      return it->second;
   // Tested after the stored variables, so a movie's own variable called Mouse or Key hides the
   // built-in object.
   if (name == "Mouse" || name == "Key")
   {
      as_value builtin;
      builtin.m_type = as_value::BUILTIN;
      builtin.m_string = name;
      return builtin;
   }
   return as_value();
}

void movie_root_impl::set_variable_value(const std::string& path, const as_value& value,
                                         std::map<std::string, as_value>* locals)
{
   // Only names already among the locals, which are the parameters, are written there. Assigning
   // to another name inside a function sets a root variable that outlives the call.
   if (locals)
   {
      auto it = locals->find(path);
      if (it != locals->end())
      {
         it->second = value;
         return;
      }
   }
   m_variables[rootName(path)] = value;
}

void movie_root_impl::set_variable(const char* path, const char* value)
{
   if (!path || !value)
      return;
   // The value is kept as a string even if it looks like a number, so "5" set here plus the number
   // 1 gives "51" under ActionAdd2.
   set_variable_value(path, as_value::string(value), nullptr);
}

const char* movie_root_impl::get_variable(const char* path)
{
   if (!path)
      return "";
   const as_value v = get_variable_value(path, nullptr);
   // Undefined is caught before to_string, which would return "undefined" from version 7 on.
   // m_text is shared with call_method_args, so a call to either replaces the text returned
   // earlier.
   m_text = v.m_type == as_value::UNDEFINED ? std::string() : v.to_string(get_version());
   return m_text.c_str();
}

const char* movie_root_impl::call_method_args(const char* method, const char* format, S32 argc,
                                              const char* const* argv)
{
   // Emptied first, so each early return below yields "".
   m_text.clear();
   if (!method || !format || argc < 0 || (argc > 0 && !argv))
      return m_text.c_str();
   std::vector<as_value> args;
   S32 next = 0;
   for (const char* f = format; *f; ++f)
   {
      if (*f != '%' || !f[1])
         continue;
      // Steps over the letter too. An unknown letter takes no text, so in "%%d" the second percent
      // sign is used up as the letter and the d is plain text.
      const char kind = *++f;
      if (kind != 'd' && kind != 'i' && kind != 'f' && kind != 's' && kind != 'b')
         continue;
      // Too few texts, or a null one, ends here before the function has run. Surplus texts are
      // ignored.
      if (next >= argc || !argv[next])
         return m_text.c_str();
      const char* text = argv[next++];
      // Numbers are read with atof, so "12px" gives 12 and unreadable text 0. "%d" does not round:
      // "2.7" is passed as 2.7.
      if (kind == 's')
         args.push_back(as_value::string(text));
      else if (kind == 'b')
         args.push_back(as_value::boolean(strToBool(text)));
      else
         args.push_back(as_value::number(std::atof(text)));
   }
   if (m_functions.find(method) == m_functions.end())
      return m_text.c_str();
   U32 budget = limits::ActionsPerRun;
   const as_value result = call_function(method, args, 0, budget);
   do_actions();
   // Written last, because the hooks reached while the function runs may call back into this
   // object and overwrite m_text.
   m_text = result.m_type == as_value::UNDEFINED ? std::string() : result.to_string(get_version());
   return m_text.c_str();
}

as_value movie_root_impl::call_function(const std::string& name, std::vector<as_value>& args,
                                        U32 depth, U32& budget)
{
   auto it = m_functions.find(name);
   if (it == m_functions.end())
      return as_value();
   // The call yields undefined and the calling block goes on, since no fault is raised there. An
   // unknown name has the same result without a log line.
   if (depth >= limits::CallDepth)
   {
      log_error("error: call depth over %u in %s\n", limits::CallDepth, name.c_str());
      return as_value();
   }
   // A copy: the function may redefine itself while it runs.
   const as_function function = it->second;
   // Each parameter gets an entry even when its argument is missing, which is what lets
   // set_variable_value treat it as local. f(a, b) called with 1 has a = 1 and b undefined; extra
   // arguments are dropped.
   std::map<std::string, as_value> locals;
   for (size_t i = 0; i < function.m_params.size(); ++i)
      locals[function.m_params[i]] = i < args.size() ? args[i] : as_value();
   // The target is the root movie, so play, stop and goto inside a function act on the root and
   // not on the sprite whose block made the call.
   return execute(m_movie.get(), function.m_block, function.m_start, function.m_end, &locals,
                  depth + 1, budget);
}

// ---------------------------------------------------------------- the machine

as_value movie_root_impl::execute(sprite_instance* target,
                                  const std::shared_ptr<action_block>& block, U32 start, U32 end,
                                  std::map<std::string, as_value>* locals, U32 depth, U32& budget)
{
   // Hold what the run touches: a goto can drop the sprite, a function the block.
   std::shared_ptr<sprite_instance> hold = target->shared_from_this();
   std::shared_ptr<action_block> code = block;
   const U8* bytes = code->m_code.data();
   const S32 version = get_version();
   // Once the budget is used up, a function and then its callers stop on the same zero. The flag
   // keeps that to one log line, and the outermost block clears it.
   if (depth == 0)
      m_budget_reported = false;
   std::vector<as_value> stack;
   std::vector<std::string> constants;
   bool fault = false;

   // On an empty stack this returns undefined and sets fault, so a case can finish its arithmetic
   // without testing after each pop. The loop then ends. Cases with effects outside the stack must
   // test fault before acting.
   auto pop = [&]() {
      if (stack.empty())
      {
         if (!fault)
            log_error("error: action stack underflow; block ended\n");
         fault = true;
         return as_value();
      }
      as_value v = std::move(stack.back());
      stack.pop_back();
      return v;
   };
   // At the limit the value is dropped and fault set. The test of fault before logging keeps a
   // second error in the same action quiet.
   auto push = [&](as_value v) {
      if (stack.size() >= limits::Stack)
      {
         if (!fault)
            log_error("error: action stack over %u values; block ended\n", limits::Stack);
         fault = true;
         return;
      }
      stack.push_back(std::move(v));
   };
   // Stop is set after the jump, so the sprite ends up stopped whatever goto_frame did to its play
   // state.
   auto gotoAndStop = [&](S32 frame) {
      target->goto_frame(frame, false);
      target->m_play_state = movie_interface::STOP;
   };

   U32 pc = start;
   while (pc < end && !fault)
   {
      // Tested before the byte is read, so each action costs one, End included. This is what ends
      // an endless loop such as a five-byte Jump with offset -5, which lands on itself.
      if (budget == 0)
      {
         if (!m_budget_reported)
            log_error("error: more than %u actions in one run; block ended\n",
                      limits::ActionsPerRun);
         m_budget_reported = true;
         break;
      }
      --budget;
      const U8 op = bytes[pc];
      if (op == ActionEnd)
         break;
      U32 dataStart = pc + 1;
      U32 length = 0;
      if (op & 0x80)
      {
         // Both checks compare against the bytes left, because a sum could wrap around. With pc 10
         // and end 20, the data starts at 13 and 7 bytes remain, so a length of 8 is refused.
         if (end - pc < 3)
         {
            log_error("error: action 0x%02x runs past its block\n", op);
            break;
         }
         length = U32(bytes[pc + 1]) | U32(bytes[pc + 2]) << 8;
         dataStart = pc + 3;
         if (length > end - dataStart)
         {
            log_error("error: action 0x%02x runs past its block\n", op);
            break;
         }
      }
      // Cases move on by changing next and leave pc alone. It is set before the action runs
      // because jump offsets count from the following action.
      U32 next = dataStart + length;
      swf_stream data(bytes + dataStart, length);
      auto jump = [&](S32 offset) {
         // Computed in 64 bits so that a backward jump cannot wrap: next 20 and offset -25 give
         // -5, which is refused. Landing exactly on end is allowed and ends the block normally. In
         // a function, start is the first byte of its body, so it cannot jump into the code around
         // it.
         const S64 to = S64(next) + offset;
         if (to < S64(start) || to > S64(end))
         {
            log_error("error: jump out of its block; block ended\n");
            fault = true;
            return;
         }
         next = U32(to);
      };

      switch (op)
      {
      case ActionNextFrame:
         gotoAndStop(target->m_current_frame + 1);
         break;
      case ActionPrevFrame:
         gotoAndStop(target->m_current_frame - 1);
         break;
      case ActionPlay:
         target->m_play_state = movie_interface::PLAY;
         break;
      case ActionStop:
         target->m_play_state = movie_interface::STOP;
         break;
      case ActionGotoFrame:
         gotoAndStop(data.read_u16());
         break;
      case ActionGoToLabel:
      {
         const std::string label = data.read_string();
         // An unknown label leaves the play state as it was.
         if (!data.has_error() && target->goto_label(label, false))
            target->m_play_state = movie_interface::STOP;
         break;
      }
      case ActionAdd:
      {
         // The right operand is on top of the stack and is popped in a statement of its own,
         // because C++ does not fix the order of two pops within one expression. Pushing 7 then 2
         // and subtracting must give 5.
         const F64 b = pop().to_number(version);
         push(as_value::number(pop().to_number(version) + b));
         break;
      }
      case ActionSubtract:
      {
         const F64 b = pop().to_number(version);
         push(as_value::number(pop().to_number(version) - b));
         break;
      }
      case ActionMultiply:
      {
         const F64 b = pop().to_number(version);
         push(as_value::number(pop().to_number(version) * b));
         break;
      }
      case ActionDivide:
      {
         const F64 b = pop().to_number(version);
         // Division by zero is not a fault: 1 / 0 pushes infinity and 0 / 0 pushes NaN.
         push(as_value::number(pop().to_number(version) / b));
         break;
      }
      case ActionAdd2:
      {
         const as_value b = pop();
         const as_value a = pop();
         // One string is enough to join as text, so 1 and "2" give "12". Otherwise both become
         // numbers, and true plus 1 is 2. ActionAdd, in contrast, converts strings to numbers as
         // well.
         if (a.m_type == as_value::STRING || b.m_type == as_value::STRING)
            push(as_value::string(a.to_string(version) + b.to_string(version)));
         else
            push(as_value::number(a.to_number(version) + b.to_number(version)));
         break;
      }
      case ActionLess2:
      {
         const as_value b = pop();
         const as_value a = pop();
         // Text order applies only between two strings: "10" < "9" is true, while "10" against the
         // number 9 compares as numbers and is false. A NaN on either side gives undefined, not
         // false.
         if (a.m_type == as_value::STRING && b.m_type == as_value::STRING)
            push(as_value::boolean(a.m_string < b.m_string));
         else
         {
            const F64 x = a.to_number(version), y = b.to_number(version);
            if (std::isnan(x) || std::isnan(y))
               push(as_value());
            else
               push(as_value::boolean(x < y));
         }
         break;
      }
      case ActionEquals2:
      {
         const as_value b = pop();
         push(as_value::boolean(looseEquals(pop(), b, version)));
         break;
      }
      case ActionNot:
         push(as_value::boolean(!pop().to_bool(version)));
         break;
      case ActionStringAdd:
      {
         const std::string b = pop().to_string(version);
         push(as_value::string(pop().to_string(version) + b));
         break;
      }
      case ActionPop:
         pop();
         break;
      case ActionGetVariable:
         push(get_variable_value(pop().to_string(version), locals));
         break;
      case ActionSetVariable:
      {
         const as_value value = pop();
         const std::string name = pop().to_string(version);
         // After an underflow the name or value is a stand-by undefined, which must not reach the
         // variables.
         if (!fault)
            set_variable_value(name, value, locals);
         break;
      }
      case ActionGetTime:
         push(as_value::number(F64(tu_timer::get_systime() - get_actionscript_start())));
         break;
      case ActionPush:
         // One push action holds a run of type bytes, each followed by its value, up to the end of
         // the data.
         while (data.remaining() > 0 && !data.has_error() && !fault)
         {
            const U8 type = data.read_u8();
            // Starts as undefined, which is what types 3 and 4 push, as does a constant index
            // outside the pool.
            as_value v;
            switch (type)
            {
            case 0:
               v = as_value::string(data.read_string());
               break;
            case 1:
               v = as_value::number(data.read_float());
               break;
            case 2:
               v.m_type = as_value::NULLTYPE;
               break;
            case 3:
               break;
            case 4:
               data.read_u8(); // registers are not kept: undefined
               break;
            case 5:
               v = as_value::boolean(data.read_u8() != 0);
               break;
            case 6:
               v = as_value::number(data.read_double());
               break;
            case 7:
               // The 32 bits are taken as signed, so 0xFFFFFFFF is -1.
               v = as_value::number(S32(data.read_u32()));
               break;
            case 8:
            case 9:
            {
               const U32 index = type == 8 ? data.read_u8() : data.read_u16();
               if (index < constants.size())
                  v = as_value::string(constants[index]);
               break;
            }
            default:
               log_error("error: unknown push type %u; block ended\n", type);
               fault = true;
               break;
            }
            // A value cut short by the end of the data is not pushed. Those read before it stay on
            // the stack, and the check below ends the block.
            if (!data.has_error() && !fault)
               push(std::move(v));
         }
         if (data.has_error() && !fault)
         {
            log_error("error: damaged push; block ended\n");
            fault = true;
         }
         break;
      case ActionConstantPool:
      {
         // A new pool replaces the old one, so indexes start again from 0. A count larger than the
         // data holds stops at the first failed read.
         constants.clear();
         const U32 count = data.read_u16();
         for (U32 i = 0; i < count && !data.has_error(); ++i)
            constants.push_back(data.read_string());
         if (data.has_error())
         {
            log_error("error: damaged constant pool; block ended\n");
            fault = true;
         }
         break;
      }
      case ActionIf:
      {
         const S32 offset = data.read_s16();
         // The condition is popped whether or not the jump is taken.
         if (pop().to_bool(version))
            jump(offset);
         break;
      }
      case ActionJump:
         jump(data.read_s16());
         break;
      case ActionGetURL:
      case ActionGetURL2:
      {
         std::string url, window;
         if (op == ActionGetURL)
         {
            url = data.read_string();
            window = data.read_string();
         }
         else
         {
            // Here the window is on top of the stack, with the URL beneath it.
            window = pop().to_string(version);
            url = pop().to_string(version);
         }
         if (fault || data.has_error())
            break;
         // The match is case-sensitive and covers ten characters. "FSCommand:quit" raises the hook
         // with the command "quit" and the window text as its argument.
         if (url.compare(0, 10, "FSCommand:") == 0)
            call_fscommand(this, url.c_str() + 10, window.c_str());
         else
            log_msg("not opening URL %s\n", url.c_str());
         break;
      }
      case ActionDefineFunction:
      {
         as_function function;
         const std::string name = data.read_string();
         const U32 params = data.read_u16();
         for (U32 i = 0; i < params && !data.has_error(); ++i)
            function.m_params.push_back(data.read_string());
         const U32 bodyBytes = data.read_u16();
         // The body follows the action's data and is not counted in its length, so it needs its
         // own check against the block's end.
         if (data.has_error() || bodyBytes > end - next)
         {
            log_error("error: damaged function definition; block ended\n");
            fault = true;
            break;
         }
         // Shares ownership of the code, so the function can still be called after the frame that
         // defined it has dropped the block. With next at 40 and a body of 12 bytes, the function
         // covers 40 to 52 and this run goes on at 52.
         function.m_block = code;
         function.m_start = next;
         function.m_end = next + bodyBytes;
         next += bodyBytes;
         if (name.empty())
            push(as_value());
         else
            m_functions[name] = std::move(function);
         break;
      }
      case ActionCallFunction:
      {
         const std::string name = pop().to_string(version);
         const F64 count = pop().to_number(version);
         // Written as a negated comparison so that NaN is refused as well. The upper bound makes
         // the conversion to S32 exact in range, and a count of 1.9 takes one argument.
         if (fault || !(count >= 0) || count > F64(stack.size()))
         {
            if (!fault)
               log_error("error: call of %s with missing arguments; block ended\n", name.c_str());
            fault = true;
            break;
         }
         // The first argument lies on top, so popping fills the list in calling order.
         std::vector<as_value> args;
         for (S32 i = 0; i < S32(count); ++i)
            args.push_back(pop());
         // The depth is passed unchanged because call_function adds the one. An unknown function
         // still pushes undefined, so the stack keeps the shape the following actions expect.
         push(call_function(name, args, depth, budget));
         break;
      }
      case ActionReturn:
         return pop();
      case ActionCallMethod:
      {
         // From the top the stack holds the method name, the object, the count and then the
         // arguments. The name and object are popped before the count can be checked.
         const std::string method = pop().to_string(version);
         const as_value object = pop();
         const F64 count = pop().to_number(version);
         if (fault || !(count >= 0) || count > F64(stack.size()))
         {
            if (!fault)
               log_error("error: method call with missing arguments; block ended\n");
            fault = true;
            break;
         }
         std::vector<as_value> args;
         for (S32 i = 0; i < S32(count); ++i)
            args.push_back(pop());
         // Stays undefined for objects and methods not handled below. It is pushed all the same,
         // since the movie's code expects one result per call.
         as_value result;
         if (object.m_type == as_value::BUILTIN && object.m_string == "Mouse")
         {
            if (method == "hide" || method == "show")
               call_mouse_hook(method == "show");
         }
         else if (object.m_type == as_value::BUILTIN && object.m_string == "Key")
         {
            if (method == "isDown")
            {
               // Without an argument the key is -1 and reads as not down. The range test comes
               // before the index conversion and also turns away NaN; 256 is already outside.
               const F64 key = args.empty() ? -1 : args[0].to_number(version);
               result = as_value::boolean(key >= 0 && key < 256 && m_keys[S32(key)]);
            }
            else if (method == "getCode")
               result = as_value::number(m_last_key);
         }
         push(result);
         break;
      }
      default:
         // Although the length of the data is known, the action's effect on the stack is not, so
         // later actions could not rely on what they pop.
         log_error("error: unsupported action 0x%02x; block ended\n", op);
         fault = true;
         break;
      }
      pc = next;
   }
   return as_value();
}

} // namespace gameswf
