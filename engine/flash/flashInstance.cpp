// Playing a movie: timelines stepping at the frame rate, display lists built
// from the frames' control tags, frame actions queued behind them, and the
// display that walks the lists by depth through the render handler.
//
// Actions can move any timeline (goto), which rebuilds display lists and so
// may drop sprites whose frames are being played: walks hold the sprites
// they visit by shared pointer and look an object up again after each step.
#include "flash/flash_local.h"

#include "platform/platformTime.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace gameswf {

namespace {

// Cap on live sprites in one root. place() tests it against the count kept by the sprite
// constructor and destructor.
constexpr S32 MaxSpritesPerMovie = 10000;
// Cap on the frames a single advance() call plays, so one huge time step can't hold up the caller
// for long.
constexpr S32 MaxFramesPerAdvance = 1000;

// Set by the first root constructed, so the start time is taken once and shared by the movies made
// later.
bool sActionScriptStarted = false;
U64 sActionScriptStart = 0;

} // namespace

// Zero until a movie root has been constructed.
U64 get_actionscript_start()
{
   return sActionScriptStart;
}

// The root comes back with a reference already taken, which the caller has to drop. The result is
// null for a definition without a root timeline or one emptied by clear().
movie_interface* movie_def_impl::create_instance()
{
   if (!m_root || m_cleared)
      return nullptr;
   movie_root_impl* root = new movie_root_impl(this);
   root->add_ref();
   return root;
}

// ---------------------------------------------------------------- timelines

sprite_instance::sprite_instance(movie_root_impl* root, sprite_def* def, S32 nesting)
   : m_root(root), m_def(def), m_nesting(nesting)
{
   ++m_root->m_sprite_count;
}

sprite_instance::~sprite_instance()
{
   // Needs a live root, which is why the root's destructor lets go of its sprites before its own
   // members are destroyed.
   --m_root->m_sprite_count;
}

// Applies one place tag to the list, which holds at most one object per depth. The tag either
// edits the object there or builds a new one. When a check on the new character fails, the old
// object at that depth stays as it was.
void sprite_instance::place(const frame_tag& tag)
{
   auto existing = m_list.find(tag.m_depth);
   // With character 7 at the tag's depth, a tag for 7 with the move flag edits it in place. A tag
   // for 9, or one for 7 without the flag, builds a new object, so a sprite placed that way starts
   // again at its first frame.
   const bool replace = tag.m_has_char &&
                        (existing == m_list.end() || existing->second.m_id != tag.m_id ||
                         !tag.m_move);
   if (!replace)
   {
      // A move (or a place of the same character) changes the object in place.
      if (existing == m_list.end())
         return;
      display_object& obj = existing->second;
      if (tag.m_has_matrix)
         obj.m_matrix = tag.m_matrix;
      if (tag.m_has_cxform)
         obj.m_cxform = tag.m_cxform;
      if (tag.m_has_name)
         obj.m_name = tag.m_name;
      if (tag.m_has_clip)
         obj.m_clip_depth = tag.m_clip_depth;
      return;
   }
   character_def* ch = m_root->m_def->get_character(tag.m_id);
   // Bitmaps and sounds share the id table with shapes and sprites, so the id can name something
   // that has no place in a display list.
   if (!ch || (ch->get_kind() != character_def::SHAPE && ch->get_kind() != character_def::SPRITE))
   {
      m_root->report_once("error: place of character %u, which is no shape or sprite, skipped\n",
                          tag.m_id);
      return;
   }
   display_object obj;
   obj.m_id = tag.m_id;
   obj.m_def = ch;
   if (tag.m_has_matrix)
      obj.m_matrix = tag.m_matrix;
   if (tag.m_has_cxform)
      obj.m_cxform = tag.m_cxform;
   obj.m_name = tag.m_name;
   obj.m_clip_depth = tag.m_has_clip ? tag.m_clip_depth : 0;
   if (ch->get_kind() == character_def::SPRITE)
   {
      // Ids are looked up while playing, so a sprite's frames may place the sprite itself. This
      // limit is what ends that recursion.
      if (m_nesting + 1 > limits::SpriteNesting)
      {
         m_root->report_once("error: sprite %u nested more than %d deep, skipped\n", tag.m_id,
                             limits::SpriteNesting);
         return;
      }
      if (m_root->m_sprite_count >= MaxSpritesPerMovie)
      {
         m_root->report_once("error: more than %d sprites playing, sprite %u skipped\n",
                             MaxSpritesPerMovie, tag.m_id);
         return;
      }
      obj.m_sprite = std::make_shared<sprite_instance>(m_root, static_cast<sprite_def*>(ch),
                                                       m_nesting + 1);
   }
   // A second pointer is needed because obj is moved into the list on the next line. The sprite
   // then runs frame 0, whose own place tags can build further sprites the same way.
   std::shared_ptr<sprite_instance> sprite = obj.m_sprite;
   m_list[tag.m_depth] = std::move(obj);
   if (sprite)
      sprite->execute_frame_tags(0, true);
}

// Applies the control tags of one frame. With target false, as for frames passed over by a goto,
// only the display list changes: this frame's sounds and actions are left out. A frame out of
// range does nothing.
void sprite_instance::execute_frame_tags(S32 frame, bool target)
{
   if (frame < 0 || frame >= m_def->get_frame_count())
      return;
   // Hold the definition: tags are read from it while sprites are made.
   smart_ptr<sprite_def> def = m_def;
   for (const frame_tag& tag : def->m_frames[size_t(frame)])
   {
      switch (tag.m_type)
      {
      case frame_tag::PLACE:
         place(tag);
         break;
      case frame_tag::REMOVE:
         m_list.erase(tag.m_depth);
         break;
      case frame_tag::START_SOUND:
      {
         if (!target)
            break;
         character_def* ch = m_root->m_def->get_character(tag.m_id);
         if (!ch || ch->get_kind() != character_def::SOUND)
            break;
         sound_def* sound = static_cast<sound_def*>(ch);
         sound_handler* handler = get_sound_handler();
         // A handle means something only to the handler that created it, so a sound made under
         // another handler, or one whose creation failed, stays silent.
         if (!handler || handler != sound->m_handler || sound->m_handle < 0)
            break;
         if (tag.m_stop_sound)
            handler->stop_sound(sound->m_handle);
         else
            handler->play_sound(sound->m_handle, tag.m_loops);
         break;
      }
      }
   }
   if (!target)
      return;
   // Works only once a shared pointer owns this sprite, so the constructor can't run frame tags
   // itself. The queue then keeps the sprite alive until its block has run.
   std::shared_ptr<sprite_instance> self = shared_from_this();
   // Sprites placed by the tags above have already queued their first-frame actions, so those run
   // before the blocks of this frame.
   for (const auto& block : def->m_actions[size_t(frame)])
      m_root->queue_actions(self, block);
}

// Display lists store only their present state, so reaching a frame means applying the tags of the
// frames before it. Going to the current frame does nothing, not even its actions.
void sprite_instance::goto_frame(S32 frame, bool skipActions)
{
   const S32 count = m_def->get_frame_count();
   // Out-of-range targets are clamped: with 10 frames, -3 becomes 0 and 25 becomes 9.
   frame = frame < 0 ? 0 : (frame >= count ? count - 1 : frame);
   if (frame == m_current_frame)
      return;
   S32 from = m_current_frame + 1;
   if (frame < m_current_frame)
   {
      // Tags can't be undone, so a backward jump empties the list and replays from frame 0. From
      // frame 8 to 3, frames 0 to 2 are applied quietly and frame 3 as the target.
      m_list.clear();
      from = 0;
   }
   for (S32 f = from; f < frame; ++f)
   {
      m_current_frame = f;
      execute_frame_tags(f, false);
   }
   m_current_frame = frame;
   execute_frame_tags(frame, !skipActions);
}

bool sprite_instance::goto_label(const std::string& label, bool skipActions)
{
   auto it = m_def->m_labels.find(label);
   if (it == m_def->m_labels.end())
   {
      log_msg("no frame labelled \"%s\"\n", label.c_str());
      return false;
   }
   goto_frame(it->second, skipActions);
   return true;
}

void sprite_instance::advance_frame()
{
   const S32 count = m_def->get_frame_count();
   // A timeline of one frame has nowhere to go; stepping it would rebuild its list and repeat its
   // actions each time.
   if (m_play_state == movie_interface::PLAY && count > 1)
   {
      if (m_current_frame + 1 >= count)
         goto_frame(0, false);
      else
      {
         ++m_current_frame;
         execute_frame_tags(m_current_frame, true);
      }
   }
   // Sprites play on with their parent, stopped or not.
   std::vector<std::pair<S32, std::shared_ptr<sprite_instance>>> sprites;
   // Collected first, so that the steps below don't iterate over the list itself.
   for (auto& [depth, obj] : m_list)
      if (obj.m_sprite)
         sprites.emplace_back(depth, obj.m_sprite);
   for (auto& [depth, sprite] : sprites)
   {
      auto it = m_list.find(depth);
      if (it != m_list.end() && it->second.m_sprite == sprite)
         sprite->advance_frame();
   }
}

// Draws the list from low to high depth, handing the combined transform down to child sprites. The
// handler may be null.
void sprite_instance::display(render_handler* handler, const matrix& m, const cxform& cx)
{
   // Without a handler the walk only prepares the shapes (the cache precomputation).
   bool masking = false;
   S32 maskEnd = 0;
   for (auto& [depth, obj] : m_list)
   {
      // A mask at depth 3 with clip depth 7 covers depths 4 to 7, so it is switched off at the
      // first object found at 8 or beyond.
      if (masking && depth > maskEnd)
      {
         handler->disable_mask();
         masking = false;
      }
      matrix world = m;
      world.concatenate(obj.m_matrix);
      cxform color = cx;
      color.concatenate(obj.m_cxform);
      const bool isMask = obj.m_clip_depth > 0 && handler;
      if (isMask)
         handler->begin_submit_mask();
      if (obj.m_sprite)
         obj.m_sprite->display(handler, world, color);
      else if (obj.m_def && obj.m_def->get_kind() == character_def::SHAPE)
      {
         shape_def* shape = static_cast<shape_def*>(obj.m_def.get_ptr());
         if (!handler)
         {
            if (!shape->m_tessellated)
               shape->tessellate();
            // isMask is false without a handler, so leaving the loop body here skips no mask call.
            continue;
         }
         handler->set_matrix(world);
         handler->set_cxform(color);
         shape->display(handler);
      }
      if (isMask)
      {
         // A mask inside a masked range replaces the outer one.
         handler->end_submit_mask();
         masking = true;
         maskEnd = obj.m_clip_depth;
      }
   }
   // The masked range can reach past the last object, in which case the loop never came to switch
   // the mask off.
   if (masking)
      handler->disable_mask();
}

// ---------------------------------------------------------------- the root

movie_root_impl::movie_root_impl(movie_def_impl* def) : m_def(def)
{
   if (!sActionScriptStarted)
   {
      sActionScriptStarted = true;
      sActionScriptStart = tu_timer::get_systime();
   }
   m_movie = std::make_shared<sprite_instance>(this, def->get_root(), 0);
   // Must follow the make_shared above, since frame tags need a shared owner. Actions are run
   // last, when the whole first frame has been built.
   m_movie->execute_frame_tags(0, true);
   do_actions();
}

movie_root_impl::~movie_root_impl()
{
   // The queue and the lists hold sprites, whose destructors write to this root's sprite count, so
   // they are released while the root is still whole.
   clear();
   m_movie.reset();
   if (get_current_root() == this)
      set_current_root(nullptr);
}

void movie_root_impl::clear()
{
   m_queue.clear();
   if (m_movie)
      m_movie->m_list.clear();
   m_variables.clear();
   m_functions.clear();
}

void movie_root_impl::report_once(const char* format, ...)
{
   char text[256];
   va_list args;
   va_start(args, format);
   std::vsnprintf(text, sizeof(text), format, args);
   va_end(args);
   // The formatted text is the key, so the same message for another character id is still logged.
   // Texts are cut to 255 characters before the comparison.
   if (m_reported.insert(text).second)
      log_error("%s", text);
}

void movie_root_impl::queue_actions(const std::shared_ptr<sprite_instance>& target,
                                    const std::shared_ptr<action_block>& block)
{
   m_queue.push_back({target, block});
}

// Runs the queue in order until it is empty, including blocks that the actions themselves add. The
// block limit ends chains that keep queueing more.
void movie_root_impl::do_actions()
{
   U32 ran = 0;
   while (!m_queue.empty())
   {
      if (++ran > limits::QueuedBlocksPerStep)
      {
         log_error("error: more than %u action blocks in one frame; the rest dropped\n",
                   limits::QueuedBlocksPerStep);
         m_queue.clear();
         break;
      }
      // Copied out and removed before it runs, because execute() may add to the queue and move its
      // elements. The copy also keeps the sprite and its code alive.
      pending_actions next = m_queue.front();
      m_queue.erase(m_queue.begin());
      // Each block gets a fresh budget, so a long one takes nothing from those behind it.
      U32 budget = limits::ActionsPerRun;
      execute(next.target.get(), next.block, 0, U32(next.block->m_code.size()), nullptr, 0,
              budget);
   }
}

void movie_root_impl::advance(F32 deltaSeconds)
{
   // Written as a negated comparison so that NaN is turned away along with zero and negative
   // steps.
   if (!(deltaSeconds > 0) || !std::isfinite(deltaSeconds))
      return;
   const F32 interval = 1.0f / m_def->m_frame_rate;
   // Time short of a full frame is carried over. At 12 frames a second, a step of 0.2 s plays two
   // frames and leaves about 0.033 s.
   m_time_remainder += deltaSeconds;
   S32 frames = 0;
   while (m_time_remainder >= interval)
   {
      if (++frames > MaxFramesPerAdvance)
      {
         // The backlog is dropped, otherwise the next calls would go on catching up.
         m_time_remainder = 0;
         break;
      }
      m_time_remainder -= interval;
      m_movie->advance_frame();
      do_actions();
   }
}

void movie_root_impl::display()
{
   render_handler* handler = get_render_handler();
   if (!handler)
   {
      // With no handler, the walk still runs to tessellate the shapes it meets.
      m_movie->display(nullptr, matrix(), cxform());
      return;
   }
   rgba background = m_def->m_background;
   const F32 alpha = m_background_alpha < 0 ? 0 : (m_background_alpha > 1 ? 1 : m_background_alpha);
   // The host's alpha scales the movie's own: 255 at 0.5 gives 127, the fraction being cut off.
   background.m_a = U8(background.m_a * alpha);
   const rect& frame = m_def->m_frame;
   handler->begin_display(background, F32(m_viewport[0]), F32(m_viewport[1]), F32(m_viewport[2]),
                          F32(m_viewport[3]), frame.m_x_min, frame.m_x_max, frame.m_y_min,
                          frame.m_y_max);
   m_movie->display(handler, matrix(), cxform());
   handler->end_display();
}

void movie_root_impl::set_display_viewport(S32 x, S32 y, S32 width, S32 height)
{
   m_viewport[0] = x;
   m_viewport[1] = y;
   m_viewport[2] = width;
   m_viewport[3] = height;
}

void movie_root_impl::notify_mouse_state(S32 x, S32 y, S32 buttons)
{
   m_mouse_x = x;
   m_mouse_y = y;
   m_mouse_buttons = buttons;
}

void movie_root_impl::notify_key_event(S32 key, bool down)
{
   // The key indexes m_keys, so codes outside 0 to 255 are ignored.
   if (key < 0 || key > 255)
      return;
   m_keys[key] = down;
   if (down)
      m_last_key = key;
}

S32 movie_root_impl::get_current_frame() const
{
   return m_movie->m_current_frame;
}

S32 movie_root_impl::get_frame_count() const
{
   return m_movie->m_def->get_frame_count();
}

movie_interface::play_state movie_root_impl::get_play_state() const
{
   return m_movie->m_play_state;
}

void movie_root_impl::set_play_state(play_state state)
{
   m_movie->m_play_state = state;
}

void movie_root_impl::goto_frame(S32 frame, bool skipActions, play_state state)
{
   m_movie->goto_frame(frame, skipActions);
   // Set after the jump but before the actions run, so an action of the target frame that changes
   // the play state has the last word.
   m_movie->m_play_state = state;
   do_actions();
}

bool movie_root_impl::goto_labeled_frame(const char* label, bool skipActions, play_state state)
{
   // A null label is looked up as an empty one. If no frame matches, the play state is kept,
   // though actions already queued still run.
   const bool found = m_movie->goto_label(label ? label : "", skipActions);
   if (found)
      m_movie->m_play_state = state;
   do_actions();
   return found;
}

} // namespace gameswf
